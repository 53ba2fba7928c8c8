#pragma once

#include <QString>

namespace store {

// Account and start passwords are stored as Argon2id hash strings, never as plain text.
namespace PasswordHash {

// The work a hash costs. The program always uses Interactive; Minimum (libsodium's least limits)
// is for banks built by tests, which would otherwise spend most of their time hashing. The hash
// string carries its limits, so verify() checks either kind the same way.
enum class Cost { Interactive, Minimum };

QString hash(const QString& password, Cost cost = Cost::Interactive);

// Exact comparison (letter case and spaces count). A NULL or empty stored value is the empty
// password.
bool verify(const QString& stored, const QString& entered);

} // namespace PasswordHash

} // namespace store
