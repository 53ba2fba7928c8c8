/*
 * Registers the three candidate-entry windows with the registry under their window names, each
 * with a factory that builds a new form from the given Context.
 */
#include "CandidateWindows.h"

#include "FrmIndex.h"
#include "FrmMima.h"
#include "FrmStart.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"

void registerCandidateWindows(WindowRegistry& windows)
{
    windows.registerWindow(WindowNames::kStart,
                           [](Context& c) -> Form* { return new Frm_Start(c); });
    windows.registerWindow(WindowNames::kIndex,
                           [](Context& c) -> Form* { return new Frm_Index(c); });
    windows.registerWindow(WindowNames::kMima, [](Context& c) -> Form* { return new Frm_mima(c); });
}
