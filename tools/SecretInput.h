#pragma once

#include <QString>
#include <QTextStream>

// Reads a password for the bank tool. On a terminal it is typed twice without echo (the prompts go
// to standard error); otherwise the first line of standard input is the password, so that scripts
// can pipe it in. Throws store::StoreError when the two entries differ or nothing can be read.
namespace SecretInput {

QString read(const QString& what, QTextStream& err);

} // namespace SecretInput
