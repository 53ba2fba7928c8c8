#include "ExamWindows.h"

#include "FrmExam.h"
#include "forms/WindowRegistry.h"

void registerExamWindows(WindowRegistry& windows)
{
    windows.registerWindow(QStringLiteral("Frm_Exam"),
                           [](Context& c) -> Form* { return new Frm_Exam(c); });
}
