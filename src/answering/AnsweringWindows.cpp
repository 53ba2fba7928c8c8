#include "AnsweringWindows.h"

#include "FrmAnswer.h"
#include "FrmBasic.h"
#include "forms/WindowRegistry.h"

void registerAnsweringWindows(WindowRegistry& windows)
{
    windows.registerWindow(QStringLiteral("Frm_Basic"),
                           [](Context& c) -> Form* { return new Frm_Basic(c); });
    windows.registerWindow(QStringLiteral("Frm_Answer"),
                           [](Context& c) -> Form* { return new Frm_Answer(c); });
}
