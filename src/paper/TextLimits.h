#pragma once

namespace paper {

// The longest text a question's field (section, content, key, option) may hold, in UTF-16 code
// units: what one cell of a spreadsheet holds, so that every question can be exported to a
// workbook and read back.
inline constexpr int kMaxTextLength = 32767;

} // namespace paper
