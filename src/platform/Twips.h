#pragma once

#include "platform/Fonts.h"

#include <QMargins>
#include <QRect>
#include <QSizeF>

class QFont;
class QWidget;

namespace platform {

// Geometry given in twips (1/1440 inch) converts at the screen's logical resolution, times the
// layout scale of the widget's window. Point sizes of fonts scale with it (a point is 20 twips).
int twipsToPixels(int twips, const QWidget* widget = nullptr);
QRect twipsRect(int left, int top, int width, int height, const QWidget* widget = nullptr);
void placeInTwips(QWidget* widget, int left, int top, int width, int height);
QFont scaledFont(const QWidget* widget, double points, Weight weight = Weight::Normal);

// The windows that cover the screen are laid out for an 800 x 600 screen (12000 x 9000 twips).
// Their layout and fonts grow uniformly with a larger screen: by the smaller of the two ratios
// of the available area to that design area, never below 1.
double fittingScale(const QSizeF& available, const QSizeF& design);

// Gives a window that covers the screen its layout scale: `setting` when it is above 0 (1 keeps
// the design size), otherwise the fitting scale for the primary screen's available area. Call it
// before anything of the window is placed. Other windows keep the scale 1.
// A setting larger than fits the screen is reduced to the fitting scale, with a line on standard
// error. The design area is centred on the screen: placeInTwips() moves the window's own controls
// by layoutOffset().
void scaleToScreen(QWidget* window, double setting);
// The scale scaleToScreen() gives for `setting`: the setting or the fitting scale, clamped to it.
double screenScale(double setting);
// Gives a window that does not cover the screen (the start, paper and start-password windows)
// the same layout scale as the screen-covering ones, so that every window of a run has one size
// of text: its own font and the fonts and sizes set through scaledFont() and scaledPixels() grow
// with it. Such a window stands where it is put (no layout offset); since it is smaller than the
// design area, it fits the screen at that scale.
void scaleWithScreen(QWidget* window, double setting);
// A length in pixels of the design, times the layout scale of the widget's window.
int scaledPixels(const QWidget* widget, int pixels);
QMargins scaledMargins(const QWidget* widget, int left, int top, int right, int bottom);
// The application's font times the layout scale of the widget's window (1 for a widget of no
// scaled window): for message and input boxes, which take the scale of the window they belong to.
QFont scaledApplicationFont(const QWidget* widget);
QPoint layoutOffset(const QWidget* widget);
double layoutScale(const QWidget* widget);

} // namespace platform
