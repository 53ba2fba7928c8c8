#include "BenchBank.h"
#include "exam/ExamResult.h"
#include "exam/PaperAssembly.h"
#include "store/JournalState.h"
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
#include <string>
#include <vector>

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
    quint64 seed = 1;
    for (auto _ : st) {
        s.rsSubjects.moveFirst();
        if (const auto assembled = AssemblePaper(s, seed++); !assembled)
            st.SkipWithError(assembled.error().message.toUtf8().constData());
        benchmark::DoNotOptimize(s.QuestionIds[0]);
    }
}
BENCHMARK(BM_RandomPaper)->Unit(benchmark::kMillisecond);

// The same end state by hand: the marks are cleared (the first time by one UPDATE over the table,
// later only the ones it set), then 100 distinct questions are drawn, each read for its mark and
// key, and marked in one transaction.
void BM_Raw_RandomPaper(benchmark::State& st)
{
    sqlite3* db = BenchBank::openRaw(BenchBank::bankPath());
    std::mt19937_64 rng(1);
    bool first = true;
    std::vector<std::string> marked;
    for (auto _ : st) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (first) {
            sqlite3_exec(db, "UPDATE subjects SET Choosen=0 WHERE Choosen<>0", nullptr, nullptr,
                         nullptr);
            first = false;
        } else {
            sqlite3_stmt* clear = nullptr;
            sqlite3_prepare_v2(db, "UPDATE subjects SET Choosen=0 WHERE subjectid=?1", -1, &clear,
                               nullptr);
            for (const std::string& id : marked) {
                sqlite3_bind_text(clear, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(clear);
                sqlite3_reset(clear);
            }
            sqlite3_finalize(clear);
        }
        marked.clear();
        sqlite3_stmt* mark = nullptr;
        sqlite3_prepare_v2(db, "UPDATE subjects SET Choosen=1 WHERE subjectid=?1", -1, &mark,
                           nullptr);
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, "SELECT Choosen,SubjectKey FROM subjects WHERE subjectid=?1", -1,
                           &read, nullptr);
        std::string keys;
        for (int type = 1; type <= 4; ++type) {
            std::set<int> drawn;
            std::uniform_int_distribution<int> pick(1, BenchBank::kPerType);
            while (drawn.size() < 25) {
                const int s = pick(rng);
                if (!drawn.insert(s).second)
                    continue;
                const std::string id = std::to_string(type * 10000 + s);
                sqlite3_bind_text(read, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(read) == SQLITE_ROW && sqlite3_column_int(read, 0) == 0)
                    keys += reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
                sqlite3_reset(read);
                marked.push_back(id);
                sqlite3_bind_text(mark, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(mark);
                sqlite3_reset(mark);
            }
        }
        sqlite3_finalize(read);
        sqlite3_finalize(mark);
        benchmark::DoNotOptimize(keys.data());
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_Raw_RandomPaper)->Unit(benchmark::kMillisecond);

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

// A new encrypted results file with its table, its row and the sitting's record, durable with
// the folder synced, as the end of an exam writes it.
void BM_RecordResult(benchmark::State& st)
{
    QTemporaryDir dir;
    store::Settings settings;
    settings.resultsDir = dir.path();
    const store::ResultRow row = sampleRow();
    store::JournalState journal;
    journal.sittingId = QStringLiteral("3e0f7c1a-5b2d-4c8e-9f60-7a1b2c3d4e5f");
    journal.countdownStarted = true;
    journal.startTime = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    const store::SittingRecord sitting = store::SittingRecord::of(journal, row);
    const QString path = store::ResultsFile::pathFor(dir.path(), row.studentNo, row.studentName);
    for (auto _ : st) {
        st.PauseTiming();
        QFile::remove(path);
        st.ResumeTiming();
        if (const auto recorded = store::RecordResult(row, settings, sitting); !recorded)
            st.SkipWithError(recorded.error().message.toUtf8().constData());
    }
}
BENCHMARK(BM_RecordResult)->Unit(benchmark::kMillisecond);

void BM_Raw_RecordResult(benchmark::State& st)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("raw.mdb"));
    const std::string create = store::ResultsFile::createTableStatement().toStdString();
    for (auto _ : st) {
        st.PauseTiming();
        QFile::remove(path);
        st.ResumeTiming();
        sqlite3* db = BenchBank::openRaw(path);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "INSERT INTO 成绩 VALUES('20260001','学生甲',90,40,30,10,10,'第1套试卷',"
                     "'2026/12/13 10:00:00','192.168.1.20')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_Raw_RecordResult)->Unit(benchmark::kMillisecond);

} // namespace
