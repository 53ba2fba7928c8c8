/*
 * Keeps one exam sitting in an SQLite file beside the results file, mirrored in m_state. begin
 * stores the whole state and writes it out. Each setter changes m_state first and then writes only
 * its own change through write(). After a failure the connection is dropped, and the next write
 * rewrites the whole file from m_state, so changes made meanwhile are not lost. failed reports
 * only the first failure of a run. read checks a journal file and loads it, and remove deletes the
 * file with its WAL side files.
 */
#include "AnswerJournal.h"

#include "Connection.h"
#include "StoreError.h"
#include "paper/PaperTotal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store {

namespace {

// read refuses any file whose sitting row holds another format number.
constexpr int kFormat = 1;

// CHECK(id = 1) keeps sitting and submission to one row each. IF NOT EXISTS lets writeWhole run
// the schema on a file that already exists.
const QString kSchema = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS sitting(id INTEGER PRIMARY KEY CHECK(id = 1), format INTEGER NOT "
    "NULL, studentNo TEXT NOT NULL, studentName TEXT NOT NULL, paperIndex INTEGER NOT NULL, "
    "paperLabel TEXT NOT NULL, scNo INTEGER NOT NULL, smNo INTEGER NOT NULL, sjNo INTEGER NOT "
    "NULL, stNo INTEGER NOT NULL, countdownStarted INTEGER NOT NULL, startTime INTEGER, "
    "currentQuestion INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS questions(slot INTEGER PRIMARY KEY, questionId INTEGER NOT NULL, "
    "answerKey TEXT NOT NULL, choiceMask INTEGER NOT NULL, fillAnswer TEXT NOT NULL, marked "
    "INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS submission(id INTEGER PRIMARY KEY CHECK(id = 1), 学号 TEXT, 姓名 "
    "TEXT, 总分 INTEGER, 单选题 INTEGER, 多选题 INTEGER, 是非题 INTEGER, 填空题 INTEGER, 试卷号 "
    "TEXT, 提交时间 TEXT, IP地址 TEXT);");

const QString kSetChoice = QStringLiteral("UPDATE questions SET choiceMask = ?1 WHERE slot = ?2");

QVariant startTimeValue(const JournalState& s)
{
    // The start time is stored only once the countdown has started and the time is valid;
    // otherwise the column is NULL.
    return s.countdownStarted && s.startTime.isValid() ? QVariant(s.startTime.toMSecsSinceEpoch())
                                                       : QVariant();
}

void insertSubmission(Connection& db, const ResultRow& r)
{
    // INSERT OR REPLACE on id 1 overwrites the single submission row rather than adding one.
    db.execute(QStringLiteral("INSERT OR REPLACE INTO submission(id, 学号, 姓名, 总分, 单选题, "
                              "多选题, 是非题, 填空题, 试卷号, 提交时间, IP地址) "
                              "VALUES(1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
               {r.studentNo, r.studentName, r.total, r.single, r.multiple, r.trueFalse, r.fillIn,
                r.paper, r.submitted, r.ipAddress});
}

// One changed row, as every single change must give; anything else means the file is not the
// journal this sitting wrote.
void expectOneRow(Connection& db, int changed)
{
    // The count is 0 when the row to change is missing, for example a slot that the file does not
    // have.
    if (changed != 1)
        throw StoreError(QStringLiteral("答题记录文件“%1”里缺少要修改的记录。")
                             .arg(QDir::toNativeSeparators(db.path())));
}

} // namespace

AnswerJournal::AnswerJournal(const QString& path, const QString& password)
    : m_path(path), m_password(password)
{
}

AnswerJournal::~AnswerJournal() = default;

// For example, "exam/results.db" gives "exam/results.journal". completeBaseName drops only the
// last suffix, so "a.b.db" gives "a.b.journal".
QString AnswerJournal::pathForResultsFile(const QString& resultsFilePath)
{
    const QFileInfo info(resultsFilePath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".journal"));
}

void AnswerJournal::setFailureHandler(std::function<void(const QString&)> handler)
{
    m_onFailure = std::move(handler);
}

void AnswerJournal::openConnection()
{
    m_db = std::make_unique<Connection>(m_path, m_password, Connection::Mode::CreateIfMissing);
    // One fsync per commit, and a committed change survives a power cut.
    m_db->execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    m_db->execute(QStringLiteral("PRAGMA synchronous=FULL"));
}

bool AnswerJournal::failed(const QString& reason)
{
    // Dropping the connection makes the next write reopen the file through writeWhole.
    m_db.reset();
    m_lastError = QStringLiteral("答题记录没有写入文件“%1”。\r原因：%2")
                      .arg(QDir::toNativeSeparators(m_path), reason);
    // m_failing makes the handler run once per run of failures. It is cleared by begin and by a
    // successful writeWhole.
    const bool first = !m_failing;
    m_failing = true;
    if (first && m_onFailure)
        m_onFailure(m_lastError);
    // It always returns false, so callers can write return failed(...).
    return false;
}

bool AnswerJournal::begin(const JournalState& state)
{
    m_state = state;
    m_begun = true;
    // A new sitting reports its own first failure, even if the last one was still failing.
    m_failing = false;
    return writeWhole();
}

bool AnswerJournal::writeWhole()
{
    try {
        if (QFileInfo(m_path).isDir())
            throw StoreError(QStringLiteral("这个名字已被一个文件夹占用。"));
        const QString folder = QFileInfo(m_path).absolutePath();
        // mkpath also succeeds when the folder exists already.
        if (!QDir().mkpath(folder))
            throw StoreError(
                QStringLiteral("无法创建文件夹“%1”。").arg(QDir::toNativeSeparators(folder)));
        if (!m_db)
            openConnection();
        Connection& db = *m_db;
        // If any step below throws, commit is never reached and none of this rewrite is committed.
        Transaction transaction(db);
        db.execute(kSchema);
        // All three tables are emptied, so the file holds exactly m_state and no rows left from
        // before.
        db.execute(QStringLiteral("DELETE FROM sitting; DELETE FROM questions; DELETE FROM "
                                  "submission;"));
        const JournalState& s = m_state;
        db.execute(QStringLiteral("INSERT INTO sitting(id, format, studentNo, studentName, "
                                  "paperIndex, paperLabel, scNo, smNo, sjNo, stNo, "
                                  "countdownStarted, startTime, currentQuestion) "
                                  "VALUES(1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"),
                   {kFormat, s.studentNo, s.studentName, s.paperIndex, s.paperLabel,
                    s.typeCounts[0], s.typeCounts[1], s.typeCounts[2], s.typeCounts[3],
                    s.countdownStarted ? 1 : 0, startTimeValue(s), s.currentQuestion});
        // Slots are written as 0..n-1 in list order, which is the order read demands.
        for (int slot = 0; slot < s.questions.size(); ++slot) {
            const JournalQuestion& q = s.questions[slot];
            db.execute(
                QStringLiteral("INSERT INTO questions(slot, questionId, answerKey, "
                               "choiceMask, fillAnswer, marked) "
                               "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"),
                {slot, q.questionId, q.answerKey, q.choiceMask, q.fillAnswer, q.marked ? 1 : 0});
        }
        if (s.submission)
            insertSubmission(db, *s.submission);
        transaction.commit();
    } catch (const StoreError& e) {
        return failed(e.message());
    }
    // After success the setters go back to writing single changes.
    m_failing = false;
    return true;
}

bool AnswerJournal::write(const std::function<void(Connection&)>& change)
{
    // Before begin nothing is written and every setter that reaches write returns false.
    if (!m_begun)
        return false;
    // While failing or without a connection, the whole state is rewritten, carrying every change
    // m_state took in the meantime.
    if (m_failing || !m_db)
        return writeWhole();
    try {
        change(*m_db);
    } catch (const StoreError& e) {
        return failed(e.message());
    }
    return true;
}

bool AnswerJournal::setChoice(int slot, quint8 mask)
{
    // An out-of-range slot is refused before m_state is touched.
    if (slot < 0 || slot >= m_state.questions.size())
        return false;
    quint8& stored = m_state.questions[slot].choiceMask;
    // An unchanged value is skipped, unless the journal is failing; then the call is a chance to
    // rewrite the whole file.
    if (stored == mask && !m_failing)
        return true;
    // m_state is set before the write, so even a failed write is carried by the next whole
    // rewrite.
    stored = mask;
    return write([&](Connection& db) { expectOneRow(db, db.execute(kSetChoice, {mask, slot})); });
}

bool AnswerJournal::setFillAnswer(int slot, const QString& text)
{
    if (slot < 0 || slot >= m_state.questions.size())
        return false;
    QString& stored = m_state.questions[slot].fillAnswer;
    if (stored == text && !m_failing)
        return true;
    stored = text;
    return write([&](Connection& db) {
        expectOneRow(db, db.execute(QStringLiteral("UPDATE questions SET fillAnswer = ?1 WHERE "
                                                   "slot = ?2"),
                                    {text, slot}));
    });
}

bool AnswerJournal::setMark(int slot, bool marked)
{
    if (slot < 0 || slot >= m_state.questions.size())
        return false;
    bool& stored = m_state.questions[slot].marked;
    if (stored == marked && !m_failing)
        return true;
    stored = marked;
    return write([&](Connection& db) {
        expectOneRow(db, db.execute(QStringLiteral("UPDATE questions SET marked = ?1 WHERE "
                                                   "slot = ?2"),
                                    {marked ? 1 : 0, slot}));
    });
}

// read later refuses a file whose current question lies outside 1..total.
bool AnswerJournal::setCurrentQuestion(qint32 number)
{
    if (m_state.currentQuestion == number && !m_failing)
        return true;
    m_state.currentQuestion = number;
    return write([&](Connection& db) {
        expectOneRow(
            db, db.execute(QStringLiteral("UPDATE sitting SET currentQuestion = ?1"), {number}));
    });
}

bool AnswerJournal::setCountdownStarted(const QDateTime& startTime)
{
    if (m_state.countdownStarted && m_state.startTime == startTime && !m_failing)
        return true;
    m_state.countdownStarted = true;
    m_state.startTime = startTime;
    return write([&](Connection& db) {
        expectOneRow(db, db.execute(QStringLiteral("UPDATE sitting SET countdownStarted = 1, "
                                                   "startTime = ?1"),
                                    {startTimeValue(m_state)}));
    });
}

bool AnswerJournal::setSubmission(const ResultRow& row)
{
    if (m_state.submission == row && !m_failing)
        return true;
    m_state.submission = row;
    // The single submission row is replaced, so no row count is checked here.
    return write([&](Connection& db) { insertSubmission(db, row); });
}

bool AnswerJournal::clearSubmission()
{
    if (!m_state.submission && !m_failing)
        return true;
    m_state.submission.reset();
    // Deleting from an empty table is no error, so no row count is checked here either.
    return write([&](Connection& db) { db.execute(QStringLiteral("DELETE FROM submission")); });
}

bool AnswerJournal::remove()
{
    // Closing the last connection folds the write-ahead log into the file and deletes it; the
    // side files are removed anyway in case an earlier process left them.
    m_db.reset();
    // With m_begun false, write returns false until the next begin.
    m_begun = false;
    QFile::remove(m_path + QStringLiteral("-wal"));
    QFile::remove(m_path + QStringLiteral("-shm"));
    if (QFileInfo(m_path).isFile())
        QFile::remove(m_path);
    // Only the main file decides the result; a side file left behind is not reported.
    return !QFileInfo::exists(m_path);
}

JournalState AnswerJournal::read(const QString& path, const QString& password)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto notJournal = [&] {
        return StoreError(QStringLiteral("文件“%1”不是本程序的答题记录。").arg(shown));
    };
    Connection db(path, password);
    // A file lacking any of the three tables is refused as no journal.
    if (!db.tableExists(QStringLiteral("sitting")) ||
        !db.tableExists(QStringLiteral("questions")) ||
        !db.tableExists(QStringLiteral("submission")))
        throw notJournal();

    JournalState s;
    {
        Statement st(db, QStringLiteral("SELECT format, studentNo, studentName, paperIndex, "
                                        "paperLabel, scNo, smNo, sjNo, stNo, countdownStarted, "
                                        "startTime, currentQuestion FROM sitting WHERE id = 1"));
        // A missing sitting row refuses the file just as a wrong format does.
        if (!st.step() || st.column(0).toInt() != kFormat)
            throw notJournal();
        s.studentNo = st.column(1).toString();
        s.studentName = st.column(2).toString();
        s.paperIndex = st.column(3).toInt();
        s.paperLabel = st.column(4).toString();
        for (int t = 0; t < 4; ++t)
            s.typeCounts[t] = qint16(st.column(5 + t).toInt());
        s.countdownStarted = st.column(9).toInt() != 0;
        const QVariant start = st.column(10);
        if (s.countdownStarted && !start.isNull())
            s.startTime = QDateTime::fromMSecsSinceEpoch(start.toLongLong());
        s.currentQuestion = st.column(11).toInt();
    }
    {
        Statement st(db, QStringLiteral("SELECT slot, questionId, answerKey, choiceMask, "
                                        "fillAnswer, marked FROM questions ORDER BY slot"));
        while (st.step()) {
            // With ORDER BY slot, each slot must equal the number read so far, so slots 0, 1 and 3
            // fail at 3.
            if (st.column(0).toInt() != s.questions.size())
                throw notJournal();
            JournalQuestion q;
            q.questionId = st.column(1).toInt();
            q.answerKey = st.column(2).toString();
            q.choiceMask = quint8(st.column(3).toUInt());
            q.fillAnswer = st.column(4).toString();
            q.marked = st.column(5).toInt() != 0;
            s.questions.append(q);
        }
    }
    // The paper must hold what its counts say, and the question on screen must be one of it.
    const int total = s.typeCounts[0] + s.typeCounts[1] + s.typeCounts[2] + s.typeCounts[3];
    const bool negative =
        s.typeCounts[0] < 0 || s.typeCounts[1] < 0 || s.typeCounts[2] < 0 || s.typeCounts[3] < 0;
    // For example, counts 10, 10, 5 and 0 need exactly 25 question rows and a current question
    // from 1 to 25.
    if (negative || total != s.questions.size() || total < 1 ||
        !paper::checkPaperTotal(
            {s.typeCounts[0], s.typeCounts[1], s.typeCounts[2], s.typeCounts[3]}) ||
        s.currentQuestion < 1 || s.currentQuestion > total)
        throw notJournal();
    {
        Statement st(db, QStringLiteral("SELECT 学号, 姓名, 总分, 单选题, 多选题, 是非题, 填空题, "
                                        "试卷号, 提交时间, IP地址 FROM submission WHERE id = 1"));
        // Without a row the submission stays empty, as it is before submitting.
        if (st.step()) {
            ResultRow r;
            r.studentNo = st.column(0).toString();
            r.studentName = st.column(1).toString();
            r.total = st.column(2).toInt();
            r.single = st.column(3).toInt();
            r.multiple = st.column(4).toInt();
            r.trueFalse = st.column(5).toInt();
            r.fillIn = st.column(6).toInt();
            r.paper = st.column(7).toString();
            r.submitted = st.column(8).toString();
            r.ipAddress = st.column(9).toString();
            s.submission = r;
        }
    }
    return s;
}

} // namespace store
