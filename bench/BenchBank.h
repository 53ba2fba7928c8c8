#pragma once

#include "store/SharedState.h"

#include <QString>

// The large bank the benchmarks run on: 9,999 questions of each type, written once into a
// temporary folder that lives as long as the process.
namespace BenchBank {

constexpr int kPerType = 9999;

const QString& folder(); // holds vexa.mdb
QString bankPath();
QString password();

// Raw SQLCipher handle on the bank, keyed; the caller closes it.
struct sqlite3* openRaw(const QString& path);

} // namespace BenchBank
