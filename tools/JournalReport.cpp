/*
 * Inspects, completes and sets aside the answer journals in a results folder. list() reads every
 * journal and records its state, or why it cannot be read. complete() and setAside() each take the
 * sitting's lock and re-read the journal, and they act only when the lock is not refused as Busy.
 * Both call releaseAndRemove() only after they succeed.
 */
#include "JournalReport.h"

#include "store/AnswerJournal.h"
#include "store/ResultsFile.h"
#include "store/SharedState.h"
#include "store/SittingLock.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace JournalReport {

namespace {

const QString kJournalSuffix = QStringLiteral(".journal");
const QStringList kSideFiles = {QStringLiteral("-wal"), QStringLiteral("-shm")};

// True when a program holds the journal's sitting now. A journal without a lock file is held by
// nobody; with one, the lock is tried and given back at once.
bool inUse(const QString& journalPath)
{
    if (!QFileInfo::exists(store::SittingLock::pathFor(journalPath)))
        return false;
    const auto lock = store::SittingLock::take(journalPath);
    // Only a Busy refusal counts as in use; a lock that cannot be taken for any other reason
    // reports the journal as free.
    return !lock && lock.error().kind == base::Error::Kind::Busy;
}

} // namespace

QString stateText(State state)
{
    switch (state) {
    case State::Answering:
        return QStringLiteral("答题中");
    case State::Submitting:
        return QStringLiteral("交卷中");
    case State::Unreadable:
        break;
    }
    return QStringLiteral("无法读取");
}

QList<Entry> list(const QString& resultsDir, const QString& dbPassword)
{
    const QDir dir(resultsDir);
    if (!dir.exists())
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("成绩文件夹“%1”不存在。").arg(resultsDir));
    QList<Entry> entries;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*") + kJournalSuffix}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        Entry e;
        e.path = file.filePath();
        // inUse is worked out separately from reading, so an entry can be readable and held by a
        // running program at the same time.
        e.inUse = inUse(e.path);
        // Any StoreError from reading makes the entry Unreadable, with the error's message as its
        // reason, and the listing goes on with the next file.
        try {
            const store::JournalState s = store::AnswerJournal::read(e.path, dbPassword);
            e.state = s.submitting() ? State::Submitting : State::Answering;
            e.studentNo = s.studentNo;
            e.studentName = s.studentName;
            e.answered = s.answeredCount();
            e.questions = int(s.questions.size());
            // The start time stays empty until the countdown has started, even when a time is
            // stored.
            if (s.countdownStarted && s.startTime.isValid())
                e.startTime = s.startTime.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
            e.resumes = s.resumes;
        } catch (const store::StoreError& error) {
            e.state = State::Unreadable;
            e.reason = error.message();
        }
        entries << e;
    }
    return entries;
}

base::Result<void> complete(const Entry& entry, const QString& resultsDir,
                            const QString& dbPassword, const Recorded& recorded)
{
    const QString shown = QDir::toNativeSeparators(entry.path);
    auto lock = store::SittingLock::take(entry.path);
    // Only Busy stops here. When the lock fails for another reason, the row is still recorded, and
    // held tells the callback that no lock was taken.
    if (!lock && lock.error().kind == base::Error::Kind::Busy)
        return base::fail(base::Error::Kind::Busy,
                          QStringLiteral("答题记录“%1”的考试正在进行，没有处理。").arg(shown));
    store::JournalState journal;
    try {
        // Read again under the lock: the program may have finished it meanwhile.
        journal = store::AnswerJournal::read(entry.path, dbPassword);
    } catch (const store::StoreError& e) {
        // A journal that cannot be read under the lock is reported as an Io failure, whatever kind
        // the read error had.
        return base::fail(base::Error::Kind::Io, e.message());
    }
    // A journal that is still answering has no score yet, so it is refused as Conflict rather than
    // recorded.
    if (!journal.submitting())
        return base::fail(
            base::Error::Kind::Conflict,
            QStringLiteral("答题记录“%1”的考试没有结束，没有成绩可保存。").arg(shown));
    store::Settings settings;
    settings.resultsDir = resultsDir;
    settings.dbPassword = dbPassword;
    const bool held = lock.has_value();
    store::RowRecorded onRecorded;
    // The callback is wrapped so that the store sees its own two-argument type while the caller
    // also learns whether the lock was held.
    if (recorded)
        onRecorded = [&](const store::ResultRow& row, const store::SittingRecord& sitting) {
            recorded(row, sitting, held);
        };
    // A recording failure returns before the lock file is removed.
    if (auto done = store::completeRecording(entry.path, journal, settings, onRecorded); !done)
        return done;
    if (lock)
        (*lock)->releaseAndRemove();
    return {};
}

base::Result<QString> setAside(const QString& journalPath, const QString& dbPassword,
                               const QDateTime& now)
{
    const QFileInfo info(journalPath);
    const QString shown = QDir::toNativeSeparators(journalPath);
    // The bare name ".journal" is refused as well, since nothing stands before the suffix.
    if (!info.fileName().endsWith(kJournalSuffix) || info.fileName() == kJournalSuffix)
        return base::fail(
            base::Error::Kind::BadInput,
            QStringLiteral("“%1”不是答题记录：文件名应以 .journal 结尾。").arg(shown));
    if (!info.isFile())
        return base::fail(base::Error::Kind::Io,
                          QStringLiteral("找不到答题记录文件“%1”。").arg(shown));
    auto lock = store::SittingLock::take(journalPath);
    if (!lock && lock.error().kind == base::Error::Kind::Busy)
        return base::fail(base::Error::Kind::Busy,
                          QStringLiteral("答题记录“%1”的考试正在进行，不能移开。").arg(shown));
    // Reading the journal is the test: a readable journal holds a sitting the candidate can
    // resume, so only a StoreError lets the move go on.
    try {
        store::AnswerJournal::read(journalPath, dbPassword);
        return base::fail(base::Error::Kind::Conflict,
                          QStringLiteral("答题记录“%1”可以读取，里面有一场考试，不能移开。"
                                         "考生登录后可以继续这场考试。")
                              .arg(shown));
    } catch (const store::StoreError&) {
        // Unreadable: this is the journal to set aside.
    }
    const QString target = store::AnswerJournal::asidePathFor(journalPath, now);
    // The write-ahead log goes first and keeps its pairing with the file ("<target>-wal"), so the
    // moved journal stays readable as it was; the file last, so a failure leaves the login
    // refused rather than a log without its database.
    for (const QString& side : kSideFiles) {
        if (QFileInfo::exists(journalPath + side) &&
            !QFile::rename(journalPath + side, target + side))
            return base::fail(base::Error::Kind::Io,
                              QStringLiteral("无法把“%1”改名为“%2”。")
                                  .arg(QDir::toNativeSeparators(journalPath + side),
                                       QDir::toNativeSeparators(target + side)));
    }
    if (!QFile::rename(journalPath, target))
        return base::fail(
            base::Error::Kind::Io,
            QStringLiteral("无法把“%1”改名为“%2”。").arg(shown, QDir::toNativeSeparators(target)));
    // The lock is kept until the journal has moved, and only then released and its file removed.
    if (lock)
        (*lock)->releaseAndRemove();
    return target;
}

} // namespace JournalReport
