#pragma once

#include <QString>

namespace store {

// Makes a folder's entries durable (fsync on the folder): files created, renamed or deleted in it
// are as the program left them after a power cut. False when the folder cannot be synced.
bool syncFolder(const QString& folder);

} // namespace store
