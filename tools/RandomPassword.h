#pragma once

#include <QString>

// Passwords made by the bank tool when none is given: drawn from the operating system's
// cryptographic random source, from letters and digits that cannot be mistaken for one another
// when read aloud or copied by hand (no 0/O, 1/l/I).
namespace RandomPassword {

QString alphabet();
QString generate(int length = 10);

} // namespace RandomPassword
