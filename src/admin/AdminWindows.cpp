#include "AdminWindows.h"

#include "FrmAccess.h"
#include "FrmEdit.h"
#include "forms/WindowRegistry.h"

void registerAdminWindows(WindowRegistry& windows)
{
    windows.registerWindow(QStringLiteral("Frm_Access"),
                           [](Context& c) -> Form* { return new Frm_Access(c); });
    windows.registerWindow(QStringLiteral("Frm_Edit"),
                           [](Context& c) -> Form* { return new Frm_Edit(c); });
}
