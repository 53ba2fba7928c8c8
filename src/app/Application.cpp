#include "Application.h"

#include "platform/Dialogs.h"
#include "store/StoreError.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const store::StoreError& error) {
        if (m_dialogs)
            m_dialogs->message(error.message(), QStringLiteral("数据库错误"), platform::Icon::Error,
                               platform::Buttons::Ok);
        return false;
    }
}
