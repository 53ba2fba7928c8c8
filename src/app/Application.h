#pragma once

#include <QApplication>

namespace platform {
class Dialogs;
}

// The Qt application. A failure that escapes an event handler is shown through guarded() (see
// forms/SlotGuard.h) instead of ending the process.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    void setDialogs(platform::Dialogs* dialogs) { m_dialogs = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    platform::Dialogs* m_dialogs = nullptr;
};
