#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace platform {

// The program's texts use a bare carriage return as line break; Qt breaks lines only at '\n'.
QString toScreen(QString text);

// Puts a program text on a label: the label shows the screen form, and caption() gives back the
// program's own text (with its carriage returns) for the code and the tests that read it.
void setCaption(QLabel* label, const QString& text);
QString caption(const QWidget* widget);

} // namespace platform
