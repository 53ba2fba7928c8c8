#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// Makes a folder's entries durable (fsync on the folder): files created, renamed or deleted in it
// are as the program left them after a power cut. False when the folder cannot be synced.
bool syncFolder(const QString& folder);

// Writes the whole file (created or emptied first) and syncs it to the disk, so that a rename
// after it cannot leave a half-written file behind a power cut. False when any step fails.
bool writeSynced(const QString& path, const QByteArray& bytes);

} // namespace store
