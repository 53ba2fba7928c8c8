#pragma once

#include "store/Connection.h"

#include <QString>
#include <memory>

// Opens the question bank of a program folder for a command of the bank tool: the file must
// exist, open with the database password and hold the tables the program reads. Throws
// StoreError with the program's own message otherwise.
namespace BankFile {

std::unique_ptr<store::Connection> open(const QString& dir, const QString& dbPassword);

} // namespace BankFile
