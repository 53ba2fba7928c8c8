/*
 * Stops a second running copy: when the single-instance check reports another copy, the candidate
 * is warned and the program ends with status 1.
 */
#include "SecondCopy.h"

#include "forms/Context.h"
#include "forms/WindowRegistry.h"
#include "platform/Dialogs.h"
#include "platform/SingleInstance.h"

bool endIfAnotherCopyRuns(Context& ctx)
{
    if (!ctx.instance.anotherRunning())
        return false;
    ctx.dialogs.message(
        QStringLiteral("程序已经运行，不能再次装载，请启用任务管理器（即同时按Ctrl+Alt+"
                       "Del三键），退出该训练程序或推出该考试程序。"),
        QString(), platform::Icon::Warning, platform::Buttons::Ok);
    ctx.windows.endProgram(1);
    return true;
}
