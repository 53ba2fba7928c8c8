#pragma once

#include <QApplication>

namespace platform {
class Dialogs;
}

// The Qt application. A database failure that escapes an event handler is shown as a clear error
// box instead of ending the process.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    void setDialogs(platform::Dialogs* dialogs) { m_dialogs = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    platform::Dialogs* m_dialogs = nullptr;
};
