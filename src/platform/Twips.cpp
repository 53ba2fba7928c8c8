#include "Twips.h"

#include "Fonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr char kScaleProperty[] = "orlivaneLayoutScale";
constexpr int kDesignWidthTwips = 12000;
constexpr int kDesignHeightTwips = 9000;

qreal logicalDpi(const QWidget* widget)
{
    if (widget)
        return widget->logicalDpiX();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    return 96.0;
}

} // namespace

double layoutScale(const QWidget* widget)
{
    if (!widget)
        return 1.0;
    bool ok = false;
    const double scale = widget->window()->property(kScaleProperty).toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

int twipsToPixels(int twips, const QWidget* widget)
{
    return static_cast<int>(std::lround(twips * layoutScale(widget) * logicalDpi(widget) / 1440.0));
}

QRect twipsRect(int left, int top, int width, int height, const QWidget* widget)
{
    return QRect(twipsToPixels(left, widget), twipsToPixels(top, widget),
                 twipsToPixels(width, widget), twipsToPixels(height, widget));
}

void placeInTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height, widget));
}

QFont scaledFont(const QWidget* widget, double points, Weight weight)
{
    return pointFont(points * layoutScale(widget), weight);
}

double fittingScale(const QSizeF& available, const QSizeF& design)
{
    if (design.isEmpty() || available.isEmpty())
        return 1.0;
    const double ratio =
        std::min(available.width() / design.width(), available.height() / design.height());
    return std::max(1.0, ratio);
}

void scaleToScreen(QWidget* window, double setting)
{
    double scale = setting;
    if (!(scale > 0)) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal dpi = logicalDpi(nullptr);
        const QSizeF design(kDesignWidthTwips * dpi / 1440.0, kDesignHeightTwips * dpi / 1440.0);
        scale = screen ? fittingScale(screen->availableGeometry().size(), design) : 1.0;
    }
    window->setProperty(kScaleProperty, scale);
}

} // namespace platform
