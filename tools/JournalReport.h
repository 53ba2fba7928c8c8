#pragma once

#include "base/Error.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace store {
struct ResultRow;
struct SittingRecord;
} // namespace store

// The answer journals left in a results folder, for the proctor: what each one is, the recording
// of those left while a result was being recorded, and setting aside one that cannot be read so
// that its candidate can log in again.
namespace JournalReport {

enum class State { Answering, Submitting, Unreadable };

struct Entry
{
    QString path; // the journal file
    State state = State::Unreadable;
    bool inUse = false; // a program holds the sitting right now
    QString studentNo;
    QString studentName;
    int answered = 0;
    int questions = 0;
    QString startTime; // "yyyy/MM/dd HH:mm:ss"; empty before the countdown started
    int resumes = 0;
    QString reason; // why an unreadable one cannot be read
};

// "答题中", "交卷中" or "无法读取".
QString stateText(State state);

// Every "*.journal" of the folder, by file name. Throws store::StoreError when the folder is
// missing.
QList<Entry> list(const QString& resultsDir, const QString& dbPassword);

// Called once a completed row is in the results file, before its journal is removed: the row,
// the sitting's record and whether this process holds the sitting (its lock could be taken).
using Recorded = std::function<void(const store::ResultRow& row,
                                    const store::SittingRecord& sitting, bool sittingHeldHere)>;

// Records the row of a journal left while submitting, exactly once, and removes the journal.
// Fails (Busy) while a program holds the sitting, or when the row cannot be recorded.
base::Result<void> complete(const Entry& entry, const QString& resultsDir,
                            const QString& dbPassword, const Recorded& recorded = {});

// Moves a journal that cannot be read (with its side files, byte for byte) to
// "<name>.journal.<yyyyMMdd-HHmmss>.bad" beside it; returns the new path. Refuses a journal that
// can be read (it holds a sitting), one a program holds, and any file that is no journal.
base::Result<QString> setAside(const QString& journalPath, const QString& dbPassword,
                               const QDateTime& now);

} // namespace JournalReport
