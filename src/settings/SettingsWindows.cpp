#include "SettingsWindows.h"

#include "FrmPaper.h"
#include "FrmSetting.h"
#include "forms/WindowRegistry.h"

void registerSettingsWindows(WindowRegistry& windows)
{
    windows.registerWindow(QStringLiteral("Frm_Paper"),
                           [](Context& c) -> Form* { return new Frm_Paper(c); });
    windows.registerWindow(QStringLiteral("Frm_Setting"),
                           [](Context& c) -> Form* { return new Frm_Setting(c); });
}
