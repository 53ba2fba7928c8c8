#pragma once

#include <QString>

// Changes the database password of a program folder's bank (vexa.mdb), in place and atomically:
// while the bank is locked against writers, a copy beside it is rekeyed (SQLCipher's rekey, the
// password handed to the engine as bytes, never inside SQL), checked to open with the new
// password, synced to disk and renamed over the original. A failure at any step leaves the bank as
// it was. Results files are not touched.
namespace BankRekey {

// Throws store::StoreError or store::StoreError naming the file and the step.
void rekey(const QString& programDir, const QString& oldPassword, const QString& newPassword);

} // namespace BankRekey
