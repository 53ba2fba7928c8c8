#include "BenchBank.h"
#include "store/LoadConfiguration.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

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

// The same end state by hand: open and key the file, count the accounts, hold every question row
// in memory counting the types on the way, read the configuration record.
void BM_Raw_LoadConfiguration(benchmark::State& st)
{
    const QString path = BenchBank::bankPath();
    for (auto _ : st) {
        sqlite3* db = BenchBank::openRaw(path);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM UserEdit", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        int counts[5] = {sqlite3_column_int(stmt, 0)};
        sqlite3_finalize(stmt);
        std::vector<std::vector<std::string>> rows;
        sqlite3_prepare_v2(db, "SELECT rowid,* FROM subjects ORDER BY subjectid", -1, &stmt,
                           nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 1; c < 11; ++c) {
                const auto* text = sqlite3_column_text(stmt, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            const int type = row[0].empty() ? 0 : row[0][0] - '0';
            if (type >= 1 && type <= 4)
                ++counts[type];
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        sqlite3_prepare_v2(db, "SELECT * FROM paper", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(rows.size() + counts[1]);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_Raw_LoadConfiguration)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
