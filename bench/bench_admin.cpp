// The question-bank editor on 9,999 questions per type: filling the grid, one in-grid edit, and
// deleting 100 questions with the renumbering of the rest.
#include "BenchBank.h"
#include "admin/QuestionBankEdits.h"
#include "admin/QuestionGrid.h"
#include "admin/QuestionGridLayout.h"
#include "admin/QuestionGridModel.h"
#include "store/LoadConfiguration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>
#include <string>

namespace {

struct LoadedBank : store::SharedState
{
    explicit LoadedBank(const QString& dir = BenchBank::folder())
    {
        settings.programDir = dir;
        store::LoadConfiguration(*this);
    }
};

// The grid of the 9,999 single-choice questions, filled and drawn as the editor shows it.
void BM_FillGrid(benchmark::State& st)
{
    LoadedBank s;
    QuestionGrid grid;
    grid.resize(1000, 560);
    QuestionGridModel::Shading shading{true, Qt::white, Qt::lightGray};
    for (auto _ : st) {
        grid.questions()->fill(&s.rsSubjects, paper::QuestionType::SingleChoice, 0, s.SCCount,
                               shading);
        grid.setColumnWidthsTwips(
            QuestionGridLayout::columnWidths(paper::QuestionType::SingleChoice, grid.widthTwips()));
        grid.setCurrentCell(1, 1);
        benchmark::DoNotOptimize(grid.grab());
    }
    if (grid.rows() != BenchBank::kPerType + 1)
        st.SkipWithError("wrong row count");
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

// The rows the grid shows read straight from the file: the program reads the rows of the first
// screen (two blocks of 16 records), the rest when they are scrolled to.
void BM_Raw_FillGrid(benchmark::State& st)
{
    sqlite3* db = BenchBank::openRaw(BenchBank::bankPath());
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT subjectid,Section,Content,SubjectKey,selectA,selectB,selectC,"
                       "selectD FROM subjects WHERE subjectid BETWEEN '10001' AND '19999' "
                       "ORDER BY subjectid LIMIT 32",
                       -1, &q, nullptr);
    for (auto _ : st) {
        std::vector<std::string> cells;
        cells.reserve(32 * 8);
        while (sqlite3_step(q) == SQLITE_ROW)
            for (int c = 0; c < 8; ++c) {
                const auto* text = sqlite3_column_text(q, c);
                cells.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        sqlite3_reset(q);
        benchmark::DoNotOptimize(cells.data());
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
}
BENCHMARK(BM_Raw_FillGrid)->Unit(benchmark::kMillisecond);

// One cell edit: the text written into its question and the whole-bank recordset read afresh.
void BM_CellEdit(benchmark::State& st)
{
    LoadedBank s;
    int n = 0;
    for (auto _ : st) {
        const QString text = QStringLiteral("修改后的题目文字 %1").arg(n++ % 2);
        QuestionBankEdits::writeCells(s, paper::QuestionType::SingleChoice, {{5000, 2, text}});
    }
}
BENCHMARK(BM_CellEdit)->Unit(benchmark::kMillisecond);

void BM_Raw_CellEdit(benchmark::State& st)
{
    sqlite3* db = BenchBank::openRaw(BenchBank::bankPath());
    sqlite3_stmt* u = nullptr;
    sqlite3_prepare_v2(db, "UPDATE subjects SET Content=?1 WHERE subjectid='15000'", -1, &u,
                       nullptr);
    int n = 0;
    for (auto _ : st) {
        const std::string text = "修改后的题目文字 " + std::to_string(n++ % 2);
        sqlite3_bind_text(u, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(u);
        sqlite3_reset(u);
    }
    sqlite3_finalize(u);
    sqlite3_close(db);
}
BENCHMARK(BM_Raw_CellEdit)->Unit(benchmark::kMillisecond);

// A fresh copy of the bench bank for a run that changes it.
class BankCopy
{
public:
    BankCopy() { QFile::copy(BenchBank::bankPath(), path()); }
    QString dir() const { return m_dir.path(); }
    QString path() const { return QDir(m_dir.path()).filePath(QStringLiteral("vexa.mdb")); }

private:
    QTemporaryDir m_dir;
};

// Rows 1 to 100 of the single-choice questions deleted; the 9,899 after them renumbered.
void BM_DeleteRenumber(benchmark::State& st)
{
    for (auto _ : st) {
        st.PauseTiming();
        auto copy = std::make_unique<BankCopy>();
        auto s = std::make_unique<LoadedBank>(copy->dir());
        st.ResumeTiming();
        QuestionBankEdits::deleteRows(*s, paper::QuestionType::SingleChoice, 1, 100);
        st.PauseTiming();
        if (s->SCCount != BenchBank::kPerType - 100)
            st.SkipWithError("wrong count");
        s.reset();
        copy.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteRenumber)->Unit(benchmark::kMillisecond);

// One DELETE and one UPDATE in a transaction.
void BM_Raw_DeleteRenumber(benchmark::State& st)
{
    for (auto _ : st) {
        st.PauseTiming();
        auto copy = std::make_unique<BankCopy>();
        sqlite3* db = BenchBank::openRaw(copy->path());
        sqlite3_exec(db, "SELECT count(*) FROM subjects", nullptr, nullptr, nullptr);
        st.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "DELETE FROM subjects WHERE subjectid BETWEEN '10001' AND '10100'",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "UPDATE subjects SET subjectid='1'||substr('000'||(CAST(substr(subjectid,2) "
                     "AS INTEGER)-100),-4) WHERE subjectid BETWEEN '10101' AND '19999'",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        st.PauseTiming();
        sqlite3_close(db);
        copy.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Raw_DeleteRenumber)->Unit(benchmark::kMillisecond);

} // namespace
