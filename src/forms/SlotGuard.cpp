/*
 * Shows a failed store or program step as one error box with an OK button.
 */
#include "forms/SlotGuard.h"

#include "platform/Dialogs.h"

void showFailure(platform::Dialogs& dialogs, const QString& title, const base::Error& error)
{
    dialogs.message(error.text(), title.isEmpty() ? QStringLiteral("数据库错误") : title,
                    platform::Icon::Error, platform::Buttons::Ok);
}
