/*
 * Registers the two answering windows under their names. Each comes with a factory that builds a
 * fresh form on the given context whenever the registry needs one.
 */
#include "AnsweringWindows.h"

#include "FrmAnswer.h"
#include "FrmBasic.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"

void registerAnsweringWindows(WindowRegistry& windows)
{
    windows.registerWindow(WindowNames::kBasic,
                           [](Context& c) -> Form* { return new Frm_Basic(c); });
    windows.registerWindow(WindowNames::kAnswer,
                           [](Context& c) -> Form* { return new Frm_Answer(c); });
}
