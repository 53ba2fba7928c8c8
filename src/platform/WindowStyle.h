#pragma once

class QWidget;

namespace platform {

// Removes the system menu, minimise and maximise buttons from a top-level window. Such a window
// also ignores close requests from the window manager, so an exam cannot be closed by accident.
// Safe to call again on every timer tick: it changes nothing once applied.
void StripWindowButtons(QWidget* window);
bool hasStrippedButtons(const QWidget* window);

// A candidate's window on a lab PC without a task bar: no title bar and so no buttons under any
// window manager, ignores close requests like StripWindowButtons, and comes straight back when
// anything minimises it (a window manager's key or menu, a pager), since a minimised exam leaves
// an empty screen with no way back. Its object name becomes its window role (WM_WINDOW_ROLE), by
// which window-manager rules and tools find it. Safe to call again: it changes nothing once
// applied.
void makeKiosk(QWidget* window);
bool isKiosk(const QWidget* window);

// Makes a window cover the screen's available area (the desktop without its task bar), at a
// fixed size.
void fillScreen(QWidget* window);

} // namespace platform
