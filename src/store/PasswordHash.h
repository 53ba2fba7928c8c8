#pragma once

#include <QString>

namespace store {

// Account and start passwords are stored as Argon2id hash strings, never as plain text.
namespace PasswordHash {

QString hash(const QString& password);

// Exact comparison (letter case and spaces count). A NULL or empty stored value is the empty
// password.
bool verify(const QString& stored, const QString& entered);

} // namespace PasswordHash

} // namespace store
