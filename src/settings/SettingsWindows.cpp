/*
 * Registers factories that build the paper composition and settings windows under their window
 * names, each from the Context it is given.
 */
#include "SettingsWindows.h"

#include "FrmPaper.h"
#include "FrmSetting.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"

void registerSettingsWindows(WindowRegistry& windows)
{
    windows.registerWindow(WindowNames::kPaper,
                           [](Context& c) -> Form* { return new Frm_Paper(c); });
    windows.registerWindow(WindowNames::kSetting,
                           [](Context& c) -> Form* { return new Frm_Setting(c); });
}
