/*
 * Registers a factory that builds the exam window whenever the registry is asked for its name.
 */
#include "ExamWindows.h"

#include "FrmExam.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"

void registerExamWindows(WindowRegistry& windows)
{
    windows.registerWindow(WindowNames::kExam, [](Context& c) -> Form* { return new Frm_Exam(c); });
}
