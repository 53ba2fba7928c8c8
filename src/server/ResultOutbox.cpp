/*
 * Keeps a per-candidate file of result rows still owed to the server, as one SQL table keyed by
 * sitting id and opened through store::Connection with a password. open() creates or upgrades the
 * table, and put() adds a row while ignoring a sitting already queued. pending() lists what is
 * owed, oldest first, and acknowledge() deletes a row once the server has it. An outbox opened
 * without create on a missing file has no database: pending() returns nothing and acknowledge()
 * does nothing. The destructor removes the file once its table is empty, under the candidate's
 * sitting lock.
 */
#include "server/ResultOutbox.h"

#include "store/Connection.h"
#include "store/FolderSync.h"
#include "store/ResultsFile.h"
#include "store/SittingLock.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace server {

namespace {

const QString kSuffix = QStringLiteral(".outbox");
const QString kJournalSuffix = QStringLiteral(".journal");

// IF NOT EXISTS lets every open run this on an existing file; the sittingId primary key is what
// makes put() ignore a repeat.
const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS outbox(sittingId TEXT PRIMARY KEY, studentNo TEXT NOT NULL, "
    "studentName TEXT NOT NULL, single INTEGER NOT NULL, multiple INTEGER NOT NULL, trueFalse "
    "INTEGER NOT NULL, fillIn INTEGER NOT NULL, total INTEGER NOT NULL, paper TEXT NOT NULL, "
    "submitted TEXT NOT NULL, ipAddress TEXT NOT NULL, hostName TEXT NOT NULL, queued INTEGER "
    "NOT NULL, resumes INTEGER)");

// An outbox left by an earlier version has no column of resumes: its rows send none.
void addResumesColumn(store::Connection& db)
{
    // The column is added only when it is missing, so this is harmless on every open.
    if (!db.columnNames(QStringLiteral("outbox")).contains(QStringLiteral("resumes")))
        db.execute(QStringLiteral("ALTER TABLE outbox ADD COLUMN resumes INTEGER"));
}

// The journal whose sitting lock guards the outbox: the same name with ".journal".
QString journalPathOf(const QString& outboxPath)
{
    // This reverses pathFor(): both swap the suffix on the same stem, so an outbox and its journal
    // always pair up.
    QString base = outboxPath;
    base.chop(kSuffix.size());
    return base + kJournalSuffix;
}

base::Error errorFor(const QString& path, const store::StoreError& e)
{
    // Keeps the store error's kind and detail, with a message naming the file in native
    // separators.
    return base::Error{e.kind(),
                       QStringLiteral("发送队列文件“%1”无法读写：%2")
                           .arg(QDir::toNativeSeparators(path), e.message()),
                       e.error().detail};
}

} // namespace

ResultOutbox::ResultOutbox(QString path, std::unique_ptr<store::Connection> db,
                           bool sittingHeldHere)
    : m_path(std::move(path)), m_db(std::move(db)), m_sittingHeldHere(sittingHeldHere)
{
}

ResultOutbox::~ResultOutbox()
{
    // An outbox without a database owns no file to remove.
    if (!m_db)
        return;
    bool empty = false;
    try {
        // A file that cannot be counted is left in place.
        empty = m_db->scalar(QStringLiteral("SELECT count(*) FROM outbox")).toInt() == 0;
    } catch (const store::StoreError&) {
        return;
    }
    if (!empty)
        return;
    // Only the holder of the candidate's sitting puts rows: held here, or held by nobody, the
    // empty file may go. Held by another program, it stays until that program's row is through.
    std::unique_ptr<store::SittingLock> lock;
    // When the lock is not held here, the destructor takes it itself; if another program holds it,
    // taking fails and the file stays.
    if (!m_sittingHeldHere) {
        auto taken = store::SittingLock::take(journalPathOf(m_path));
        if (!taken)
            return;
        lock = std::move(*taken);
    }
    // The database is closed before the file is removed, and the folder is synced so that the
    // removal itself reaches the disk.
    m_db.reset();
    QFile::remove(m_path);
    store::syncFolder(QFileInfo(m_path).absolutePath());
    if (lock)
        lock->releaseAndRemove();
}

QString ResultOutbox::pathFor(const QString& resultsDir, const QString& studentNo,
                              const QString& studentName)
{
    // Uses the same stem as the candidate's journal, with the suffix swapped.
    QString path = store::ResultsFile::journalPathFor(resultsDir, studentNo, studentName);
    path.chop(kJournalSuffix.size());
    return path + kSuffix;
}

QStringList ResultOutbox::filesIn(const QString& resultsDir)
{
    QStringList paths;
    const QDir dir(resultsDir);
    // Lists only regular files ending in the outbox suffix, sorted by name.
    for (const QString& name :
         dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

base::Result<std::unique_ptr<ResultOutbox>>
ResultOutbox::open(const QString& path, const QString& password, bool create, bool sittingHeldHere)
{
    // A missing file that is not to be created gives an empty outbox rather than an error, so a
    // drain skips it.
    if (!create && !QFileInfo::exists(path))
        return std::unique_ptr<ResultOutbox>(new ResultOutbox(path, nullptr, false));
    // Checked before the connection is made, because making it creates the file.
    const bool existed = QFileInfo::exists(path);
    try {
        auto db =
            std::make_unique<store::Connection>(path, password,
                                                create ? store::Connection::Mode::CreateIfMissing
                                                       : store::Connection::Mode::OpenExisting);
        // Waits up to 5000 ms for another program using the file instead of failing at once;
        // synchronous=FULL makes each commit wait for the disk.
        db->setBusyTimeout(5000);
        db->execute(QStringLiteral("PRAGMA synchronous=FULL"));
        db->execute(kCreate);
        addResumesColumn(*db);
        // Only a new file needs its folder synced, so that its directory entry reaches the disk.
        if (!existed && !store::syncFolder(QFileInfo(path).absolutePath()))
            return base::fail(base::Error::Kind::Io,
                              QStringLiteral("发送队列文件“%1”所在的文件夹无法同步到磁盘。")
                                  .arg(QDir::toNativeSeparators(path)));
        return std::unique_ptr<ResultOutbox>(
            new ResultOutbox(path, std::move(db), sittingHeldHere));
    } catch (const store::StoreError& e) {
        return base::fail(errorFor(path, e));
    }
}

base::Result<> ResultOutbox::put(const ServerResult& r)
{
    if (!m_db)
        return base::fail(base::Error::Kind::Internal,
                          QStringLiteral("发送队列文件“%1”没有打开。").arg(m_path));
    try {
        // INSERT OR IGNORE keeps the first row queued for a sitting, so a second put() for the
        // same sitting changes nothing and still succeeds. queued is the current time in whole
        // seconds.
        m_db->execute(
            QStringLiteral("INSERT OR IGNORE INTO outbox(sittingId, studentNo, studentName, "
                           "single, multiple, trueFalse, fillIn, total, paper, submitted, "
                           "ipAddress, hostName, resumes, queued) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,strftime('%s','now'))"),
            {r.sittingId, r.row.studentNo, r.row.studentName, r.row.single, r.row.multiple,
             r.row.trueFalse, r.row.fillIn, r.row.total, r.row.paper, r.row.submitted,
             r.row.ipAddress, r.hostName, r.resumes ? QVariant(*r.resumes) : QVariant()});
    } catch (const store::StoreError& e) {
        return base::fail(errorFor(m_path, e));
    }
    return {};
}

base::Result<QVector<ServerResult>> ResultOutbox::pending()
{
    QVector<ServerResult> rows;
    if (!m_db)
        return rows;
    try {
        // Rows are ordered by time queued, with rowid breaking ties within the same second.
        store::Statement st(
            *m_db, QStringLiteral("SELECT sittingId, studentNo, studentName, single, "
                                  "multiple, trueFalse, fillIn, total, paper, submitted, "
                                  "ipAddress, hostName, resumes FROM outbox ORDER BY queued, "
                                  "rowid"));
        while (st.step()) {
            ServerResult r;
            r.sittingId = st.column(0).toString();
            r.row.studentNo = st.column(1).toString();
            r.row.studentName = st.column(2).toString();
            r.row.single = st.column(3).toInt();
            r.row.multiple = st.column(4).toInt();
            r.row.trueFalse = st.column(5).toInt();
            r.row.fillIn = st.column(6).toInt();
            r.row.total = st.column(7).toInt();
            r.row.paper = st.column(8).toString();
            r.row.submitted = st.column(9).toString();
            r.row.ipAddress = st.column(10).toString();
            r.hostName = st.column(11).toString();
            // A NULL resumes, as in rows from before the column was added, leaves resumes unset.
            if (const QVariant resumes = st.column(12); !resumes.isNull())
                r.resumes = resumes.toInt();
            rows << r;
        }
    } catch (const store::StoreError& e) {
        return base::fail(errorFor(m_path, e));
    }
    return rows;
}

base::Result<> ResultOutbox::acknowledge(const QString& sittingId)
{
    if (!m_db)
        return {};
    try {
        // Deleting a sitting id that is not there is not an error.
        m_db->execute(QStringLiteral("DELETE FROM outbox WHERE sittingId = ?"), {sittingId});
    } catch (const store::StoreError& e) {
        return base::fail(errorFor(m_path, e));
    }
    return {};
}

} // namespace server
