#pragma once

#include <Qt>

class QKeyEvent;

// Keys that answer a question without reaching for its options: the letters A–E and the digits
// 1–5 choose (or for a multiple-choice question tick and untick) the option of that place; on a
// true/false question Y and N answer 正确 and 错误 as well. Only keys without Alt or Ctrl count,
// so access keys and shortcuts keep theirs.
namespace OptionKeys {

// The option (0-based) a key stands for among `options` options, or -1.
int optionFor(const QKeyEvent& event, int options, bool trueFalse);

// The option an arrow key moves to from `current` among `options` in a group of options that
// choose one answer: Up and Left go back, Down and Right forward, round the ends; -1 for any other
// key.
int arrowTarget(int key, int current, int options);

} // namespace OptionKeys
