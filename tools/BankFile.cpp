/*
 * Opens the folder's bank file with the given password and validates its tables before returning
 * the connection.
 */
#include "BankFile.h"

#include "store/BankSchema.h"

namespace BankFile {

std::unique_ptr<store::Connection> open(const QString& dir, const QString& dbPassword)
{
    auto c = std::make_unique<store::Connection>(store::BankSchema::filePath(dir), dbPassword);
    store::BankSchema::validate(*c);
    return c;
}

} // namespace BankFile
