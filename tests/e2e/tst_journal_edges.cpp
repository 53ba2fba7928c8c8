// The answer journal at its edges, with the real program binary driven by keystrokes: a power cut
// right after the program ended (the results folder on an ext4 loop device whose backing file is
// copied the moment the program ends, then mounted as the disk after the reboot), a second
// program on the same results folder, and the system clock moved between a kill and the restart.
#include "BankBuilder.h"
#include "ProgramRun.h"
#include "store/AnswerJournal.h"
#include "store/Connection.h"
#include "store/ResultsFile.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

using e2e::kPassword;
const QString kNumber = QStringLiteral("20260002");
const QString kName = QStringLiteral("学生乙");

const QStringList kLogin = {
    QStringLiteral("type ") + kNumber, QStringLiteral("key Tab"), QStringLiteral("type ") + kName,
    QStringLiteral("key Return"), // 登录
    QStringLiteral("key Return"), // 是: the number and name are right
    QStringLiteral("wait 300"),
};
// Paper 1, the start password, 进入考试, and option A of question 1.
const QStringList kFreshSittingFirstAnswer =
    QStringList{
        "key Down",    "key Return", "key Return",       "wait 300", // 第01套试卷, 是
        "type kaishi", "key Return", "waitfor Frm_Exam",             // start password
    } +
    e2e::kEnterQuestions + QStringList{"key A"}; // question 1: A
// Taking the sitting up again: 是, the start password, 继续考试.
const QStringList kResume = e2e::kResumeSitting + e2e::kEnterQuestions;
using e2e::kEndExam;
using e2e::ProgramRun;

bool run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool ok =
        p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

using e2e::journalNow;

int rowsIn(const QString& resultsFile)
{
    if (!QFile::exists(resultsFile))
        return 0;
    store::Connection db(resultsFile, kPassword);
    if (!db.tableExists(QStringLiteral("成绩")))
        return 0;
    return db.scalar(QStringLiteral("SELECT count(*) FROM 成绩")).toInt();
}

// 续考次数|开始时间 of every sitting recorded.
QStringList sittingsIn(const QString& resultsFile)
{
    QStringList rows;
    store::Connection db(resultsFile, kPassword);
    store::Statement st(db, QStringLiteral("SELECT 续考次数, 开始时间 FROM 考试记录"));
    while (st.step())
        rows << st.column(0).toString() + '|' + st.column(1).toString();
    return rows;
}

// A bank whose every question of a type has the same key, in a program folder.
void buildBank(const QString& programDir)
{
    BankBuilder bank;
    bank.startPassword = QStringLiteral("kaishi");
    bank.paper.JSsj = 90;
    for (int s = 1; s <= 6; ++s) {
        bank.question(1, s, QStringLiteral("A"));
        bank.question(2, s, QStringLiteral("AC"));
        bank.question(3, s, QStringLiteral("N"));
        bank.question(4, s, QStringLiteral("答案"));
    }
    bank.build(programDir);
}

// An ext4 file system in a file, mounted through a loop device; unmounted at the end.
class LoopDisk
{
public:
    explicit LoopDisk(const QString& image, const QString& mountPoint)
        : m_image(image), m_mountPoint(mountPoint)
    {
    }
    ~LoopDisk()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {m_mountPoint});
    }
    // Empty when the disk is up, else why not.
    QString create()
    {
        QString output;
        if (!run(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("64M"), m_image},
                 &output) ||
            !run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), m_image},
                 &output))
            return QStringLiteral("mkfs.ext4 failed: ") + output;
        return mount();
    }
    QString mount()
    {
        QString output;
        QDir().mkpath(m_mountPoint);
        if (!run(QStringLiteral("mount"),
                 {QStringLiteral("-o"), QStringLiteral("loop"), m_image, m_mountPoint}, &output))
            return QStringLiteral("mount refused: ") + output;
        m_mounted = true;
        return {};
    }

private:
    QString m_image;
    QString m_mountPoint;
    bool m_mounted = false;
};

} // namespace

class TestJournalEdges : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_programDir;

    QString resultsFileIn(const QString& resultsDir) const
    {
        return store::ResultsFile::pathFor(resultsDir, kNumber, kName);
    }
    QString tempDir(const QString& name) const
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // Starts a sitting, answers question 1 and kills the program once the answer is journalled.
    bool sitAndKill(const QString& resultsDir, const QProcessEnvironment& env = {})
    {
        const QString journal = store::AnswerJournal::pathForResultsFile(resultsFileIn(resultsDir));
        ProgramRun first(m_programDir, resultsDir, tempDir("temp-a"), env);
        if (!first.started())
            return false;
        first.keys(kLogin);
        first.keys(kFreshSittingFirstAnswer);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            QTest::qWait(200);
            const auto j = journalNow(journal);
            if (j && j->countdownStarted && j->questions[0].choiceMask == 1) {
                QTest::qWait(1500);        // some exam time used
                first.keys({"key Alt+M"}); // a mark: one more write with the time used
                QTest::qWait(500);
                first.killHard();
                return true;
            }
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_programDir = m_dir.filePath("program");
        QVERIFY(QDir().mkpath(m_programDir));
        buildBank(m_programDir);
    }

    // The program says done and ends; the power goes at once. The disk after the reboot holds
    // the row and no journal, for a fresh sitting and for one taken up after a kill.
    void rowSurvivesAPowerCutRightAfterTheEnd_data()
    {
        QTest::addColumn<bool>("resumed");
        QTest::newRow("fresh sitting") << false;
        QTest::newRow("sitting taken up after a kill") << true;
    }
    void rowSurvivesAPowerCutRightAfterTheEnd()
    {
        QFETCH(bool, resumed);
        if (getuid() != 0)
            QSKIP("mounting a loop device needs root");
        const QString tag = resumed ? QStringLiteral("resumed") : QStringLiteral("fresh");
        const QString image = m_dir.filePath(tag + ".img");
        const QString mountPoint = m_dir.filePath(tag + "-disk");
        LoopDisk disk(image, mountPoint);
        if (const QString why = disk.create(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString resultsDir = QDir(mountPoint).filePath("results");

        if (resumed)
            QVERIFY(sitAndKill(resultsDir));
        const QString copy = m_dir.filePath(tag + "-after-power-cut.img");
        {
            ProgramRun last(m_programDir, resultsDir, tempDir("temp-a"));
            QVERIFY(last.started());
            last.keys(kLogin);
            last.keys(resumed ? kResume : kFreshSittingFirstAnswer);
            last.keys(kEndExam);
            QVERIFY(last.ended(60000));
            // The power goes now: only what reached the disk is in its backing file.
            QFile::remove(copy);
            QVERIFY(QFile::copy(image, copy));
            QCOMPARE(last.exitCode(), 0);
        }

        const QString rebooted = m_dir.filePath(tag + "-rebooted");
        LoopDisk after(copy, rebooted);
        QCOMPARE(after.mount(), QString());
        const QString results = QDir(rebooted).filePath("results");
        QCOMPARE(rowsIn(resultsFileIn(results)), 1);
        QCOMPARE(sittingsIn(resultsFileIn(results)).size(), 1);
        QVERIFY(sittingsIn(resultsFileIn(results))[0].startsWith(resumed ? "1|" : "0|"));
        QVERIFY(!QFile::exists(store::AnswerJournal::pathForResultsFile(resultsFileIn(results))));
    }

    // Two programs (two TMPDIRs, as two PCs on one share) for one candidate: the second gets no
    // exam while the first holds the sitting, whatever keys follow; one row in the end.
    void secondProgramGetsNoExam()
    {
        const QString resultsDir = m_dir.filePath("shared-results");
        const QString resultsFile = resultsFileIn(resultsDir);
        const QString journal = store::AnswerJournal::pathForResultsFile(resultsFile);
        ProgramRun first(m_programDir, resultsDir, tempDir("temp-a"));
        QVERIFY(first.started());
        first.keys(kLogin);
        first.keys(kFreshSittingFirstAnswer);
        QTRY_VERIFY_WITH_TIMEOUT(
            journalNow(journal) && journalNow(journal)->questions[0].choiceMask == 1, 30000);
        const store::JournalState before = *journalNow(journal);

        {
            ProgramRun second(m_programDir, resultsDir, tempDir("temp-b"));
            QVERIFY(second.started());
            second.keys(kLogin);
            second.keys({"key Return", "wait 300"}); // the refusal
            // Were it let in, these would sit and record a second row.
            second.keys(kFreshSittingFirstAnswer);
            second.keys(kEndExam);
            QTest::qWait(6000);
            QVERIFY(second.running());
            QCOMPARE(rowsIn(resultsFile), 0);
            const auto now = journalNow(journal);
            QVERIFY(now);
            QCOMPARE(now->sittingId, before.sittingId);
            QCOMPARE(now->questions[0].choiceMask, quint8(1));
            QCOMPARE(now->resumes, 0);
        }
        first.keys(kEndExam);
        QVERIFY(first.ended(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(rowsIn(resultsFile), 1);
    }

    // The system clock moved between a kill and the restart (libfaketime under the program):
    // the journal keeps counting the time used from what it had, the real start stays the
    // record's start, and the row is recorded once.
    void clockMovedBetweenKillAndRestart_data()
    {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<qint64>("leastUsedMs");
        QTest::newRow("set back 30 minutes") << "-30m" << qint64(1500);
        QTest::newRow("set forward 2 hours") << "+2h" << qint64(2 * 3600 * 1000);
    }
    void clockMovedBetweenKillAndRestart()
    {
        QFETCH(QString, offset);
        QFETCH(qint64, leastUsedMs);
        const QString library =
            QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
        if (!QFile::exists(library))
            QSKIP("Debian's faketime is not installed (scripts/deps)");
        const QString resultsDir = m_dir.filePath("clock-results" + offset);
        const QString resultsFile = resultsFileIn(resultsDir);
        const QString journal = store::AnswerJournal::pathForResultsFile(resultsFile);
        QVERIFY(sitAndKill(resultsDir));
        const store::JournalState killed = *journalNow(journal);
        QVERIFY(killed.usedMs >= 1500);

        QProcessEnvironment env;
        env.insert(QStringLiteral("LD_PRELOAD"), library);
        env.insert(QStringLiteral("FAKETIME"), offset);
        env.insert(QStringLiteral("DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        ProgramRun again(m_programDir, resultsDir, tempDir("temp-a"), env);
        QVERIFY(again.started());
        again.keys(kLogin);
        again.keys(kResume);
        again.keys({"key Alt+M"}); // a write after the restart
        QTRY_VERIFY_WITH_TIMEOUT(journalNow(journal) && journalNow(journal)->resumes == 1 &&
                                     !journalNow(journal)->questions[0].marked,
                                 30000);
        const store::JournalState taken = *journalNow(journal);
        QVERIFY2(taken.usedMs >= std::max(killed.usedMs, leastUsedMs),
                 qPrintable(QString::number(taken.usedMs)));
        QVERIFY2(taken.usedMs < leastUsedMs + 10 * 60 * 1000,
                 qPrintable(QString::number(taken.usedMs)));
        QCOMPARE(taken.startTime, killed.startTime);
        again.keys(kEndExam);
        QVERIFY(again.ended(60000));
        QCOMPARE(rowsIn(resultsFile), 1);
        QCOMPARE(sittingsIn(resultsFile),
                 QStringList{"1|" + killed.startTime.toString("yyyy/MM/dd HH:mm:ss")});
    }
};

QTEST_GUILESS_MAIN(TestJournalEdges)
#include "tst_journal_edges.moc"
