#pragma once

#include <QString>

namespace store {

// The database engine's failure as a user reads it: a Chinese sentence for the result codes a
// user meets (the file locked by another program, a full disk, a read-only or damaged file), the
// engine's own English text for any other.
QString engineText(int resultCode, const QString& engineMessage);

} // namespace store
