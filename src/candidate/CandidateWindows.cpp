#include "CandidateWindows.h"

#include "FrmIndex.h"
#include "FrmMima.h"
#include "FrmStart.h"
#include "forms/WindowRegistry.h"

void registerCandidateWindows(WindowRegistry& windows)
{
    windows.registerWindow(QStringLiteral("Frm_Start"),
                           [](Context& c) -> Form* { return new Frm_Start(c); });
    windows.registerWindow(QStringLiteral("Frm_Index"),
                           [](Context& c) -> Form* { return new Frm_Index(c); });
    windows.registerWindow(QStringLiteral("Frm_mima"),
                           [](Context& c) -> Form* { return new Frm_mima(c); });
}
