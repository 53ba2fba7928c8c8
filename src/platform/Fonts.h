#pragma once

class QApplication;
class QFont;

namespace platform {

// The CJK sans-serif family that stands in for "黑体" and is the program's default font.
extern const char* const kCjkSansFamily;

// Installs the font substitution and default font, and Qt's own zh_CN translation so that
// standard buttons read 是/否/确定/取消.
void setUpChineseInterface(QApplication& app);

// A font of the given point size (fractional sizes such as 10.8 are kept).
// The weight of a program font: the windows use plain and bold only.
enum class Weight { Normal, Bold };

QFont pointFont(double points, Weight weight = Weight::Normal);

} // namespace platform
