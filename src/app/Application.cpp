#include "Application.h"

#include "forms/SlotGuard.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Event handlers (keys, mouse, painting) are a boundary like slots: a failure there is shown
    // in one box through the same guard instead of unwinding through Qt.
    if (!m_dialogs)
        return QApplication::notify(receiver, event);
    bool handled = false;
    guarded(*m_dialogs, {}, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
