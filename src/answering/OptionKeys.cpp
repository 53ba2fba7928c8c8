/*
 * Turns key presses into option indexes: a letter, a digit or, for true/false, Y/N picks an option
 * directly, and arrow keys step through the options, wrapping at both ends.
 */
#include "OptionKeys.h"

#include <QKeyEvent>

namespace OptionKeys {

int optionFor(const QKeyEvent& event, int options, bool trueFalse)
{
    // Keys held with Ctrl, Alt or Meta never choose an option; only Shift and keypad keys pass.
    if (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return -1;
    const int key = event.key();
    int option = -1;
    if (key >= Qt::Key_A && key <= Qt::Key_E)
        option = key - Qt::Key_A;
    else if (key >= Qt::Key_1 && key <= Qt::Key_5)
        option = key - Qt::Key_1;
    else if (trueFalse && key == Qt::Key_Y)
        option = 0;
    else if (trueFalse && key == Qt::Key_N)
        option = 1;
    // With two options, C or 3 yields index 2, which is not below 2, so the result is -1.
    return option < options ? option : -1;
}

int arrowTarget(int key, int current, int options)
{
    if (options <= 0)
        return -1;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        // With no current choice (-1), Up or Left lands on the last option.
        return current <= 0 ? options - 1 : current - 1;
    case Qt::Key_Down:
    case Qt::Key_Right:
        // With no current choice, Down or Right lands on the first option.
        return current < 0 || current >= options - 1 ? 0 : current + 1;
    default:
        return -1;
    }
}

} // namespace OptionKeys
