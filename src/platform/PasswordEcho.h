#pragma once

class QLineEdit;

namespace platform {

// Makes a text box hide what is typed, showing one `*` per character whatever the style's own
// password character is.
void echoStars(QLineEdit* edit);

} // namespace platform
