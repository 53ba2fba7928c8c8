#pragma once

#include "Connection.h"
#include "JournalState.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

namespace store {

// The answer journal of an exam sitting: an encrypted database (SQLCipher, keyed with the
// database password) beside the candidate's results file, named like it with the extension
// ".journal". It holds the sitting so that a crash or power cut loses nothing the candidate saw on
// screen: each change is written the moment it happens, in its own transaction, with full disk
// sync (WAL journal mode, synchronous=FULL), so a committed change survives a killed process and
// a power cut.
//
// Layout (format 2; format 1 lacks sittingId, usedMs and resumes and is still read):
//
//   sitting      one row (id = 1)
//     format            INTEGER  layout version, 2
//     sittingId         TEXT     UUID of the sitting, made when it starts
//     studentNo         TEXT     candidate number as typed
//     studentName       TEXT     candidate name as typed
//     paperIndex        INTEGER  the chosen paper (ZNo + 1 = random paper)
//     paperLabel        TEXT     "第n套试卷" or "随机组卷"
//     scNo smNo sjNo stNo INTEGER questions per type in the paper
//     countdownStarted  INTEGER  0 or 1
//     startTime         INTEGER  start of the countdown, ms since the epoch; NULL before it
//     usedMs            INTEGER  exam time used so far (monotonic clock), advanced on every write
//     resumes           INTEGER  times the sitting was taken up again after a crash
//     currentQuestion   INTEGER  1-based number of the question on screen
//   questions    one row per question of the paper
//     slot              INTEGER PRIMARY KEY  0-based position in the paper
//     questionId        INTEGER  type × 10000 + sequence number
//     answerKey         TEXT     the question's key
//     choiceMask        INTEGER  chosen options (A = 1 … E = 16; true/false 1 or 2); 0 = none
//     fillAnswer        TEXT     fill-in text as typed
//     marked            INTEGER  0 or 1
//   submission   no row while answering; one row (id = 1) from the moment the exam is being
//                submitted: the row for the results table 成绩, with its column names
//                (学号 姓名 总分 单选题 多选题 是非题 填空题 试卷号 提交时间 IP地址)
//
// Recording a result runs: setSubmission(row), append the row to the results file, remove().
// A journal found with a submission row therefore belongs to an exam that was ended; it is
// completed by writing the row unless the results file holds it already, then removed.
//
// A write that fails (the file blocked, the disk full, ...) leaves the sitting in memory: the
// failure handler hears once, with a message naming the file and the reason, and the next change
// writes the whole sitting afresh, so the journal catches up as soon as the file can be written.
//
// Before each write the open file is checked to be still the one at the path: a journal deleted,
// moved or replaced during the sitting is written afresh at its path from the sitting in memory
// (the moved handler hears once), so that a later crash finds every answer; when the path cannot
// take it (a folder stands there) the failure handler hears instead.
//
// Reading never alters the file: read() decides on a private copy of the journal and its
// write-ahead log, so a damaged journal stays byte for byte as it was for the proctor.
class AnswerJournal
{
public:
    // Nothing is touched on the disk until begin().
    AnswerJournal(const QString& path, const QString& password);
    ~AnswerJournal();
    AnswerJournal(const AnswerJournal&) = delete;
    AnswerJournal& operator=(const AnswerJournal&) = delete;

    // The path of the journal that belongs to a results file: the same name, ".journal" in place
    // of its extension.
    static QString pathForResultsFile(const QString& resultsFilePath);

    // A free name to keep a journal under that is set aside (unreadable, or found standing
    // where this sitting's journal was): "<path>.<yyyyMMdd-HHmmss>.bad", its log beside it with
    // "-wal" added, so the pair stays readable as it was.
    static QString asidePathFor(const QString& path, const QDateTime& now);

    // Reads a journal from a copy of its files, leaving them untouched; throws StoreError naming
    // the file when it is missing, cannot be opened with the password or is no journal of this
    // program.
    static JournalState read(const QString& path, const QString& password);

    // Called with the message when a write fails after the previous one succeeded (or after
    // begin): one message per run of failures.
    void setFailureHandler(std::function<void(const QString&)> handler);
    // Called with a message when the journal was found deleted or replaced and has been written
    // afresh at its path.
    void setMovedHandler(std::function<void(const QString&)> handler);

    // Writes the whole sitting, replacing what the file held, in one transaction. Also used to go
    // on with a journal that was read back after a crash.
    bool begin(const JournalState& state);

    // One change each; true when it is on the disk. A value equal to the journalled one writes
    // nothing (unless an earlier write failed).
    bool setChoice(int slot, quint8 mask);
    bool setFillAnswer(int slot, const QString& text);
    bool setMark(int slot, bool marked);
    bool setCurrentQuestion(qint32 number);
    // Starts the count of exam time used, from nothing.
    bool setCountdownStarted(const QDateTime& startTime);
    // Writes the exam time used so far (it also goes with every other change).
    bool noteTimeUsed();
    bool setSubmission(const ResultRow& row);
    bool clearSubmission();

    // Closes the journal and deletes its file (with the engine's side files). True when no file
    // is left.
    bool remove();

    const JournalState& state() const { return m_state; }
    const QString& path() const { return m_path; }
    bool failing() const { return m_failing; }
    const QString& lastError() const { return m_lastError; }

    // Exam time used so far: the journalled time plus the monotonic time since this program took
    // the sitting up; nothing before the countdown starts.
    qint64 timeUsed() const;

private:
    static JournalState readCopy(const QString& path, const QString& password,
                                 const QString& shown);
    bool writeWhole();
    // Moves a file and log standing at the path to asidePathFor(); returns the new name, empty
    // when nothing stood there.
    QString setAsideWhatIsAtPath();
    // True when the file open at the path is no longer the one there (deleted, moved, replaced).
    bool hasMoved() const;
    // Runs one UPDATE/INSERT/DELETE on the open journal, or rewrites the whole sitting when the
    // last write failed. The in-memory state already holds the change.
    bool write(const std::function<void(Connection&)>& change);
    void openConnection();
    bool failed(const QString& reason);

    QString m_path;
    QString m_password;
    JournalState m_state;
    std::unique_ptr<Connection> m_db;
    bool m_begun = false;
    bool m_failing = false;
    QString m_lastError;
    std::function<void(const QString&)> m_onFailure;
    std::function<void(const QString&)> m_onMoved;
    qint64 m_usedBase = 0;   // exam time used when m_running started
    QElapsedTimer m_running; // since begin() or the countdown's start
};

} // namespace store
