/*
 * Registers factories that create the access and edit forms with a Context, each under its window
 * name.
 */
#include "AdminWindows.h"

#include "FrmAccess.h"
#include "FrmEdit.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"

void registerAdminWindows(WindowRegistry& windows)
{
    windows.registerWindow(WindowNames::kAccess,
                           [](Context& c) -> Form* { return new Frm_Access(c); });
    windows.registerWindow(WindowNames::kEdit, [](Context& c) -> Form* { return new Frm_Edit(c); });
}
