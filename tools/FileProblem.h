#pragma once

#include <QString>

// Why a file cannot be read or written, in words a user can read (Qt and the C library only
// speak English): told from what the file system shows about the path.
namespace FileProblem {

QString whyNotReadable(const QString& path);
QString whyNotWritable(const QString& path);

// Throws store::StoreError (Io) naming the file when a new file cannot be made at the path: its
// folder is missing or not writable, or the path is a folder or a file that cannot be replaced.
void checkWritable(const QString& path);

} // namespace FileProblem
