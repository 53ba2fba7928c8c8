#include "WindowStyle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
constexpr char kStripped[] = "orlivaneButtonsStripped";
}

void StripWindowButtons(QWidget* window)
{
    const Qt::WindowFlags wanted = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (window->windowFlags() != wanted) {
        // Changing the flags of a visible window hides it; show it again in place.
        const bool visible = window->isVisible();
        window->setWindowFlags(wanted);
        if (visible)
            window->show();
    }
    window->setProperty(kStripped, true);
}

bool hasStrippedButtons(const QWidget* window)
{
    return window->property(kStripped).toBool();
}

void fillScreen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->setFixedSize(area.size());
    window->move(area.topLeft());
}

} // namespace platform
