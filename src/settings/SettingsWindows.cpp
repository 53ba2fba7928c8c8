#include "SettingsWindows.h"

#include "FrmPaper.h"
#include "forms/WindowRegistry.h"

void registerSettingsWindows(WindowRegistry& windows)
{
    windows.registerWindow(QStringLiteral("Frm_Paper"),
                           [](Context& c) -> Form* { return new Frm_Paper(c); });
}
