#include "BenchBank.h"
#include "store/AnswerJournal.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

// A journal of a full paper of 101 questions, as an exam writes it when the paper is assembled.
store::JournalState fullPaper()
{
    store::JournalState s;
    s.studentNo = QStringLiteral("20260001");
    s.studentName = QStringLiteral("学生甲");
    s.paperIndex = 4;
    s.paperLabel = QStringLiteral("随机组卷");
    s.typeCounts = {40, 30, 20, 11};
    for (int i = 0; i < 101; ++i) {
        store::JournalQuestion q;
        q.questionId = (i < 40 ? 1 : i < 70 ? 2 : i < 90 ? 3 : 4) * 10000 + i + 1;
        q.answerKey = QStringLiteral("A");
        s.questions.append(q);
    }
    return s;
}

// One answer change written durably: a click on another option of a single-choice question.
void BM_JournalAnswer(benchmark::State& st)
{
    QTemporaryDir dir;
    store::AnswerJournal journal(QDir(dir.path()).filePath(QStringLiteral("bench.journal")),
                                 BenchBank::password());
    if (!journal.begin(fullPaper())) {
        st.SkipWithError(journal.lastError().toUtf8().constData());
        return;
    }
    quint8 mask = 1;
    for (auto _ : st) {
        mask = mask == 8 ? 1 : quint8(mask << 1);
        if (!journal.setChoice(7, mask)) {
            st.SkipWithError(journal.lastError().toUtf8().constData());
            break;
        }
    }
}
BENCHMARK(BM_JournalAnswer)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same UPDATE on an open SQLCipher connection to a journal of the same paper, with the same
// durability settings.
void BM_Raw_JournalAnswer(benchmark::State& st)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("raw.journal"));
    {
        store::AnswerJournal journal(path, BenchBank::password());
        journal.begin(fullPaper());
    }
    sqlite3* db = BenchBank::openRaw(path);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE questions SET choiceMask = ?1 WHERE slot = ?2", -1, &update,
                       nullptr);
    int mask = 1;
    for (auto _ : st) {
        mask = mask == 8 ? 1 : mask << 1;
        sqlite3_bind_int(update, 1, mask);
        sqlite3_bind_int(update, 2, 7);
        if (sqlite3_step(update) != SQLITE_DONE)
            st.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
}
BENCHMARK(BM_Raw_JournalAnswer)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
