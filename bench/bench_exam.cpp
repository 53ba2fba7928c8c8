/*
 * Benchmarks exam-side work on the shared bench bank and pairs each program path with a Raw_
 * variant that reaches the same end state through direct SQL. The paper pair compares
 * AssemblePaper with a hand-written clear-and-mark transaction. The result pair compares
 * RecordResult with creating, keying and filling a results file directly. Both result benchmarks
 * delete the file outside the timed region, so every timed iteration creates it anew.
 */
#include "BenchBank.h"
#include "exam/ExamResult.h"
#include "exam/PaperAssembly.h"
#include "store/LoadConfiguration.h"
#include "store/ResultRow.h"
#include "store/ResultsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <set>
#include <sqlcipher/sqlite3.h>

namespace {

struct LoadedBank : store::SharedState
{
    LoadedBank()
    {
        settings.programDir = BenchBank::folder();
        store::LoadConfiguration(*this);
        PaperIndex = paperConfig.ZNo + 1; // the random paper
    }
};

// A random paper of 25 questions per type, mark clearing included. The standing recordset is put
// back on its first record between runs, as it stands when the exam window loads.
void BM_RandomPaper(benchmark::State& st)
{
    LoadedBank s;
    // The seed goes up once per iteration, so each run draws a different paper, and a whole run
    // can be repeated because it starts from 1.
    quint64 seed = 1;
    for (auto _ : st) {
        s.rsSubjects.moveFirst();
        // On failure the assembly error's message is reported and the benchmark is marked as
        // errored.
        if (const auto assembled = AssemblePaper(s, seed++); !assembled)
            st.SkipWithError(assembled.error().message.toUtf8().constData());
        // Reading the first question id keeps the assembled paper observable, so it is not
        // optimized away.
        benchmark::DoNotOptimize(s.QuestionIds[0]);
    }
}
BENCHMARK(BM_RandomPaper)->Unit(benchmark::kMillisecond);

// The same end state by hand: one UPDATE clears the marks, then 100 distinct questions are drawn
// and marked in one transaction.
void BM_Raw_RandomPaper(benchmark::State& st)
{
    sqlite3* db = BenchBank::openRaw(BenchBank::bankPath());
    std::mt19937_64 rng(1);
    for (auto _ : st) {
        // BEGIN IMMEDIATE takes the write lock at the start, and the clearing UPDATE plus the 100
        // marks then commit together.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "UPDATE subjects SET Choosen=0 WHERE Choosen<>0", nullptr, nullptr,
                     nullptr);
        // The statement is prepared and finalized inside each iteration, so preparing it is part
        // of the measured time.
        sqlite3_stmt* mark = nullptr;
        sqlite3_prepare_v2(db, "UPDATE subjects SET Choosen=1 WHERE subjectid=?1", -1, &mark,
                           nullptr);
        for (int type = 1; type <= 4; ++type) {
            std::set<int> drawn;
            std::uniform_int_distribution<int> pick(1, BenchBank::kPerType);
            while (drawn.size() < 25) {
                const int s = pick(rng);
                // A serial that was already drawn is drawn again, so each type ends with exactly
                // 25 distinct questions.
                if (!drawn.insert(s).second)
                    continue;
                // Ids are type * 10000 + serial as text: type 2, serial 37 gives "20037".
                const std::string id = std::to_string(type * 10000 + s);
                sqlite3_bind_text(mark, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(mark);
                sqlite3_reset(mark);
            }
        }
        sqlite3_finalize(mark);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_Raw_RandomPaper)->Unit(benchmark::kMillisecond);

// The four part scores add up to the total: 40 + 30 + 10 + 10 = 90.
store::ResultRow sampleRow()
{
    store::ResultRow row;
    row.studentNo = QStringLiteral("20260001");
    row.studentName = QStringLiteral("学生甲");
    row.single = 40;
    row.multiple = 30;
    row.trueFalse = 10;
    row.fillIn = 10;
    row.total = 90;
    row.paper = QStringLiteral("第1套试卷");
    row.submitted = QStringLiteral("2026/12/13 10:00:00");
    row.ipAddress = QStringLiteral("192.168.1.20");
    return row;
}

// A new encrypted results file with its table and row.
void BM_RecordResult(benchmark::State& st)
{
    QTemporaryDir dir;
    store::Settings settings;
    settings.resultsDir = dir.path();
    const store::ResultRow row = sampleRow();
    // Before each timed run, the program's results file for this row's student number and name is
    // removed.
    const QString path = store::ResultsFile::pathFor(dir.path(), row.studentNo, row.studentName);
    for (auto _ : st) {
        // Timing pauses around the removal, so deleting the old file is not measured.
        st.PauseTiming();
        QFile::remove(path);
        st.ResumeTiming();
        if (const auto recorded = store::RecordResult(row, settings); !recorded)
            st.SkipWithError(recorded.error().message.toUtf8().constData());
    }
}
BENCHMARK(BM_RecordResult)->Unit(benchmark::kMillisecond);

void BM_Raw_RecordResult(benchmark::State& st)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("raw.mdb"));
    // Taking the CREATE statement from ResultsFile keeps the raw table's layout the same as the
    // program's.
    const std::string create = store::ResultsFile::createTableStatement().toStdString();
    for (auto _ : st) {
        st.PauseTiming();
        QFile::remove(path);
        st.ResumeTiming();
        // The file was just removed, so it is new and openRaw keys it with the password; opening
        // and keying are timed.
        sqlite3* db = BenchBank::openRaw(path);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        // The values follow the table's column order as this INSERT assumes it: total 90 first,
        // then the four part scores.
        sqlite3_exec(db,
                     "INSERT INTO 成绩 VALUES('20260001','学生甲',90,40,30,10,10,'第1套试卷',"
                     "'2026/12/13 10:00:00','192.168.1.20')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_Raw_RecordResult)->Unit(benchmark::kMillisecond);

} // namespace
