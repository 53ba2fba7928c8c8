#pragma once

#include <QString>

class QWidget;

namespace platform {

// Gives a window an empty picture as its icon, so that it shows no icon of its own.
void clearWindowIcon(QWidget* window);

// Gives a window the icon stored in an icon file. A file that is missing or cannot be read as a
// picture leaves the window without an icon; nothing else changes. Returns whether it was loaded.
bool loadWindowIcon(QWidget* window, const QString& path);

} // namespace platform
