#include "FrmExam.h"

Frm_Exam::Frm_Exam(Context& context) : Form(context, QStringLiteral("Frm_Exam")) {}

void Frm_Exam::load()
{
    setWindowTitle(QStringLiteral("Orlivane模拟考试"));
    resize(480, 320);
}
