#pragma once

#include <QString>

class QWidget;

namespace platform {

// What a screen reader does to a control, through the same accessibility interfaces the platform
// bridge (AT-SPI on Linux, UI Automation on Windows) calls: no key or mouse event is involved.

// The visible control named `objectName` in the active window (or any visible window), or the
// focus widget when the name is empty; nullptr when there is none.
QWidget* accessibleTarget(const QString& objectName);

// Performs the named action ("Toggle", "Press", "SetFocus", ...) the control offers; false when
// it offers no such action.
bool performAccessibleAction(QWidget* control, const QString& action);

// Replaces the whole text of an editable control as a screen reader's text editing does; false
// when the control has no editable text.
bool replaceAccessibleText(QWidget* control, const QString& text);

} // namespace platform
