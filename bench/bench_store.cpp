#include "BenchBank.h"
#include "server/InstalledBank.h"
#include "store/LoadConfiguration.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

namespace {

void BM_LoadConfiguration(benchmark::State& st)
{
    store::SharedState s;
    s.settings.programDir = BenchBank::folder();
    for (auto _ : st) {
        store::LoadConfiguration(s);
        benchmark::DoNotOptimize(s.rsSubjects.recordCount());
        s.closeBank();
    }
}
BENCHMARK(BM_LoadConfiguration)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a PC with a room server pays at start to know its bank is still the installed published
// one: the whole contents read (after a random paper changed its marks), and the stamp alone
// (the file untouched since).
void BM_InstalledBankContents(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(
            server::InstalledBank::contentsOf(BenchBank::bankPath(), BenchBank::password()));
}
BENCHMARK(BM_InstalledBankContents)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_InstalledBankStamp(benchmark::State& st)
{
    server::InstalledBank note;
    note.stamp = server::InstalledBank::stampOf(BenchBank::bankPath());
    for (auto _ : st)
        benchmark::DoNotOptimize(note.stillHolds(BenchBank::bankPath(), BenchBank::password()));
}
BENCHMARK(BM_InstalledBankStamp)->Unit(benchmark::kMicrosecond);

// The same end state by hand: open and key the file, note the data version, read the keys of
// the accounts, read the key of every question in order counting the types on the way, read the
// configuration record whole. The rows of the questions are read when they are shown, as the
// program does.
void BM_Raw_LoadConfiguration(benchmark::State& st)
{
    const QString path = BenchBank::bankPath();
    for (auto _ : st) {
        sqlite3* db = BenchBank::openRaw(path);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const sqlite3_int64 version = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        std::vector<sqlite3_int64> users;
        sqlite3_prepare_v2(db, "SELECT userid FROM UserEdit ORDER BY userid", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            users.push_back(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
        int counts[5] = {};
        std::vector<std::string> keys;
        sqlite3_prepare_v2(db, "SELECT subjectid FROM subjects ORDER BY subjectid", -1, &stmt,
                           nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            keys.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            const int type = keys.back().empty() ? 0 : keys.back()[0] - '0';
            if (type >= 1 && type <= 4)
                ++counts[type];
        }
        sqlite3_finalize(stmt);
        std::vector<std::string> paper;
        sqlite3_prepare_v2(db, "SELECT * FROM paper", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = sqlite3_column_text(stmt, c);
                paper.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(keys.size() + users.size() + paper.size() + counts[1] + version);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_Raw_LoadConfiguration)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
