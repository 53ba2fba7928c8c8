#pragma once

#include "base/Error.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace store {

struct JournalState;
struct ResultRow;
struct Settings;

// What the results file keeps of a sitting beside its row: the side table 考试记录 (学号 姓名
// 试卷号 开始时间 结束时间 续考次数 考试编号), written in the same transaction as the row of 成绩,
// which stays exactly as readers of the old format know it.
struct SittingRecord
{
    QString sittingId; // UUID made when the sitting started (see of())
    QString startTime; // "yyyy/MM/dd HH:mm:ss", empty when the countdown never started
    QString endTime;   // as 提交时间
    qint32 resumes = 0;

    // The record of a journalled sitting ending with the row. A journal written before sittings
    // had ids gets one made from the row itself (a name-based UUID), so completing it again
    // after a kill gives the same id, and the room server keeps one row for it.
    static SittingRecord of(const JournalState& journal, const ResultRow& row);
};

// The candidate's own results file in the results folder: an encrypted database keyed with the
// database password, holding the table 成绩 and the side table 考试记录.
namespace ResultsFile {

// Candidate number + name + ".mdb", with every character that a file name may not hold on
// Windows or Linux (\ / : * ? " < > |, control characters) and any leading dot replaced by '_',
// so that nothing typed can place the file outside the results folder.
QString fileNameFor(const QString& studentNo, const QString& studentName);
QString pathFor(const QString& resultsDir, const QString& studentNo, const QString& studentName);

// The answer journal of a sitting stands beside the results file: the same name with the
// extension ".journal".
QString journalPathFor(const QString& resultsDir, const QString& studentNo,
                       const QString& studentName);

// The statement that creates the table when the file does not hold it yet.
QString createTableStatement();
// The same for the side table 考试记录.
QString createSittingTableStatement();
inline const QString kSittingTable = QStringLiteral("考试记录");

// True when the results file holds a row equal to this one in every column; false when the file
// or its table is missing. Throws StoreError when the file cannot be read.
bool holdsRow(const QString& path, const QString& password, const ResultRow& row);
// True when the results file's 考试记录 names the sitting: its row was written.
bool holdsSitting(const QString& path, const QString& password, const QString& sittingId);

} // namespace ResultsFile

// Appends the row to the candidate's results file in settings.resultsDir, creating the folder,
// the file and the table 成绩 as needed; an existing file keeps its rows. With a sitting record,
// 考试记录 gets its row in the same transaction. The row is on the disk when this succeeds: the
// commit syncs the file and the folder (a power cut right after cannot roll it back); otherwise
// the error's message names the file and the reason (its kind tells a locked file from a full
// disk), and nothing is half-written.
[[nodiscard]] base::Result<>
RecordResult(const ResultRow& row, const Settings& settings,
             const std::optional<SittingRecord>& sitting = std::nullopt);

// Called once a sitting's row is in the results file and before its journal goes: what is
// still owed elsewhere (the room server's outbox) is put down while a kill would still leave the
// journal to complete again.
using RowRecorded = std::function<void(const ResultRow& row, const SittingRecord& sitting)>;

// Finishes a recording that a journal was left in (it holds the row being recorded): the row is
// appended to the results file unless the file holds it already (by its sitting id, or the whole
// row for a journal without one), `recorded` is called, then the journal is removed, so the row
// is there exactly once. On failure the error names the file and the reason, and the journal
// stays for the next try.
[[nodiscard]] base::Result<> completeRecording(const QString& journalPath,
                                               const JournalState& journal,
                                               const Settings& settings,
                                               const RowRecorded& recorded = {});

} // namespace store
