#pragma once

#include "base/Error.h"

#include <QString>

namespace store {

// A failure of the database engine in words the user can read: the kind that lets a caller tell
// a locked file or a full disk from a refused change, a Chinese message naming the file, and the
// engine's own (English) text kept as the detail.
//
// `engineCode` is the engine's result code (extended codes are reduced to their primary code; the
// kind is errorKindFor's),
// `what` says in Chinese what was being done when it is worth naming ("执行语句").
base::Error engineError(int engineCode, const QString& path, const QString& what,
                        const QString& engineText);

} // namespace store
