#include "WindowStyle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr char kStripped[] = "orlivaneButtonsStripped";
constexpr char kKiosk[] = "orlivaneKiosk";

void setFlags(QWidget* window, Qt::WindowFlags wanted)
{
    if (window->windowFlags() != wanted) {
        // Changing the flags of a visible window hides it; show it again in place.
        const bool visible = window->isVisible();
        window->setWindowFlags(wanted);
        if (visible)
            window->show();
    }
}

// Brings a kiosk window back the moment it is minimised while it is meant to be on screen.
class MinimiseGuard : public QObject
{
public:
    explicit MinimiseGuard(QWidget* window) : QObject(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->windowState() & Qt::WindowMinimized) {
                // After the state change is through: restoring inside it is undone by Qt.
                QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
                    if (!w || !(w->windowState() & Qt::WindowMinimized))
                        return;
                    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                    w->show();
                    w->raise();
                    w->activateWindow();
                });
            }
        }
        return false;
    }
};

} // namespace

void StripWindowButtons(QWidget* window)
{
    setFlags(window, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setProperty(kStripped, true);
}

void makeKiosk(QWidget* window)
{
    // Without a title bar a window manager draws no buttons; the caption stays the window's
    // title for the task list and assistive technology.
    setFlags(window, Qt::Window | Qt::FramelessWindowHint);
    window->setProperty(kStripped, true);
    // The window's name as its role, so that a window manager's rules (and a look with xprop)
    // can tell the candidate's windows apart whatever their changing captions say.
    if (window->windowRole() != window->objectName())
        window->setWindowRole(window->objectName());
    if (!window->property(kKiosk).toBool()) {
        window->installEventFilter(new MinimiseGuard(window));
        window->setProperty(kKiosk, true);
    }
}

bool isKiosk(const QWidget* window)
{
    return window->property(kKiosk).toBool();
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
