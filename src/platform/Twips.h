#pragma once

#include <QRect>

class QWidget;

namespace platform {

// Geometry given in twips (1/1440 inch) converts at the screen's logical resolution.
int twipsToPixels(int twips, const QWidget* widget = nullptr);
QRect twipsRect(int left, int top, int width, int height, const QWidget* widget = nullptr);
void placeInTwips(QWidget* widget, int left, int top, int width, int height);

} // namespace platform
