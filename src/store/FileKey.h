#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// The key an encrypted database file is read with, derived from its password as the engine
// derives it (PBKDF2-HMAC-SHA1 over the file's 16-byte salt, 64,000 rounds, 32 bytes), but
// computed here with the hash state of each padded password prepared once: two SHA-1 blocks a
// round instead of the generic HMAC that sets up and copies its contexts in every round. Handing
// the engine this key instead of the password spares opening a large bank most of its time; the
// file and its format are the same.
namespace FileKey {

// PBKDF2-HMAC-SHA1 of `password` with `salt`.
QByteArray derive(const QByteArray& password, const QByteArray& salt, int rounds, int length);

// The key pragma's value for the file at `path` ("x'…'"), or empty when the file has no salt to
// read (missing, or too short to be an encrypted database) or the engine is not of the major
// version whose derivation this is. The caller wipes it after use.
QByteArray keyLiteral(const QString& path, const QByteArray& password);

// Overwrites the bytes of a secret before its memory is given back.
void wipe(QByteArray& secret);

} // namespace FileKey
} // namespace store
