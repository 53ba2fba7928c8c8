/*
 * Converts design lengths (twips, or pixels of the 800 x 600 design) into screen pixels,
 * multiplied by a layout scale that is kept as a dynamic property on each top-level window.
 * scaleToScreen() or scaleWithScreen() stores that scale, and scaleToScreen() also stores a
 * centring offset. Every later conversion for any widget reads these values back from
 * widget->window() through layoutScale() and layoutOffset(). So the window must be scaled before
 * its controls are placed or its fonts are made. A window without the properties converts at scale
 * 1 with no offset.
 */
#include "Twips.h"

#include "Fonts.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// Both values live on the top-level window, so every widget inside it shares them.
constexpr char kScaleProperty[] = "orlivaneLayoutScale";
constexpr char kOffsetProperty[] = "orlivaneLayoutOffset";
// At 96 dpi this is 800 x 600 pixels: 12000 / 1440 inches * 96 = 800.
constexpr int kDesignWidthTwips = 12000;
constexpr int kDesignHeightTwips = 9000;

// Uses the widget's own logical DPI, else the primary screen's, and 96 when there is no screen at
// all.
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
    // A missing or non-numeric property (ok stays false), or a scale of zero or less, gives 1.
    return ok && scale > 0 ? scale : 1.0;
}

int twipsToPixels(int twips, const QWidget* widget)
{
    // For example, 1440 twips at 96 dpi and scale 1.5 gives 1440 * 1.5 * 96 / 1440 = 144 pixels,
    // rounded to the nearest pixel.
    return static_cast<int>(std::lround(twips * layoutScale(widget) * logicalDpi(widget) / 1440.0));
}

QRect twipsRect(int left, int top, int width, int height, const QWidget* widget)
{
    // Each of the four values is rounded on its own, so the right edge can differ by a pixel from
    // converting left + width together.
    return QRect(twipsToPixels(left, widget), twipsToPixels(top, widget),
                 twipsToPixels(width, widget), twipsToPixels(height, widget));
}

void placeInTwips(QWidget* widget, int left, int top, int width, int height)
{
    QRect place = twipsRect(left, top, width, height, widget);
    // The controls of a screen-covering window stand in the design area, centred on the screen.
    if (widget->parentWidget() && widget->parentWidget() == widget->window())
        place.translate(layoutOffset(widget));
    widget->setGeometry(place);
}

QPoint layoutOffset(const QWidget* widget)
{
    // A null widget, or a window that has no offset property, gives (0, 0).
    return widget ? widget->window()->property(kOffsetProperty).toPoint() : QPoint();
}

QFont scaledFont(const QWidget* widget, double points, Weight weight)
{
    return pointFont(points * layoutScale(widget), weight);
}

double fittingScale(const QSizeF& available, const QSizeF& design)
{
    // Without a screen, available is empty, and the scale stays at the design size.
    if (design.isEmpty() || available.isEmpty())
        return 1.0;
    const double ratio =
        std::min(available.width() / design.width(), available.height() / design.height());
    // For example, 1920 x 1040 available over 800 x 600 gives min(2.4, 1.733) = 1.733; a 1024 x
    // 700 screen gives 1, never less.
    return std::max(1.0, ratio);
}

double screenScale(double setting)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = logicalDpi(nullptr);
    const QSizeF design(kDesignWidthTwips * dpi / 1440.0, kDesignHeightTwips * dpi / 1440.0);
    const QSizeF available = screen ? QSizeF(screen->availableGeometry().size()) : QSizeF();
    const double fitting = fittingScale(available, design);
    // A setting of 0 or below means the automatic fitting scale.
    const double scale = setting > 0 ? setting : fitting;
    if (scale <= fitting)
        return scale;
    // A larger scale would put controls below or beside the screen, out of reach.
    static bool told = false;
    // The static flag prints the warning once per process, however often the scale is asked for.
    if (!told)
        std::fprintf(
            stderr, "%s\n",
            qPrintable(
                QStringLiteral("缩放 %1 超出屏幕，改用 %2。").arg(scale).arg(fitting, 0, 'g', 3)));
    told = true;
    return fitting;
}

void scaleToScreen(QWidget* window, double setting)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = logicalDpi(nullptr);
    const QSizeF design(kDesignWidthTwips * dpi / 1440.0, kDesignHeightTwips * dpi / 1440.0);
    const QSizeF available = screen ? QSizeF(screen->availableGeometry().size()) : QSizeF();
    // design and available are worked out again here only for the offset; screenScale() derives
    // its own.
    const double scale = screenScale(setting);
    window->setProperty(kScaleProperty, scale);
    // What the design area leaves of the screen's width and height goes equally to both sides.
    const QSizeF used = design * scale;
    // With 1920 x 1040 and scale 1.733, used is about 1387 x 1040, giving an offset of (266, 0).
    // max(0, …) keeps the offset from going negative on a screen smaller than the design.
    window->setProperty(kOffsetProperty,
                        QPoint(std::max(0, int((available.width() - used.width()) / 2)),
                               std::max(0, int((available.height() - used.height()) / 2))));
}

void scaleWithScreen(QWidget* window, double setting)
{
    // Sets no offset property, so this window's controls are placed without shifting.
    window->setProperty(kScaleProperty, screenScale(setting));
    window->setFont(scaledApplicationFont(window));
}

int scaledPixels(const QWidget* widget, int pixels)
{
    // For example, 10 design pixels at scale 1.5 become 15.
    return static_cast<int>(std::lround(pixels * layoutScale(widget)));
}

QMargins scaledMargins(const QWidget* widget, int left, int top, int right, int bottom)
{
    return QMargins(scaledPixels(widget, left), scaledPixels(widget, top),
                    scaledPixels(widget, right), scaledPixels(widget, bottom));
}

QFont scaledApplicationFont(const QWidget* widget)
{
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * layoutScale(widget));
    return font;
}

} // namespace platform
