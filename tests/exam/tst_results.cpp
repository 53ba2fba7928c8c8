/*
 * Checks how a submitted result becomes a results file: the paper label, and the file name built
 * from student number and name. It also checks the encrypted database with its 成绩 table, and the
 * journal-based completion. That completion adds a 考试记录 row keyed by sitting id, so repeating a
 * completion writes nothing twice. The tests call store functions directly in temporary folders
 * and read rows back through storedRows, which opens a file with a given password. Failing
 * recordings are checked to report the file and the reason and to leave existing rows as they
 * were.
 */
#include "exam/ExamResult.h"
#include "store/AnswerJournal.h"
#include "store/Connection.h"
#include "store/ResultRow.h"
#include "store/ResultsFile.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// The rows of a results file, each as its column texts joined by '|'.
QStringList storedRows(const QString& path, const QString& password)
{
    // Opening with the wrong password throws store::StoreError, as recording checks, so callers
    // pass the password the file was written with.
    store::Connection c(path, password);
    store::Statement st(c, QStringLiteral("select * from 成绩"));
    QStringList rows;
    while (st.step()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << st.column(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The part scores 10 + 6 + 3 + 4 add up to the total of 23, so this row is consistent wherever a
// complete row is needed.
store::ResultRow sampleRow(const QString& no = QStringLiteral("001"),
                           const QString& name = QStringLiteral("学生甲"))
{
    store::ResultRow r;
    r.studentNo = no;
    r.studentName = name;
    r.single = 10;
    r.multiple = 6;
    r.trueFalse = 3;
    r.fillIn = 4;
    r.total = 23;
    r.paper = QStringLiteral("第2套试卷");
    r.submitted = QStringLiteral("2026/06/01 10:30:05");
    r.ipAddress = QStringLiteral("192.168.1.20");
    return r;
}

} // namespace

class TestResults : public QObject
{
    Q_OBJECT

private slots:
    // paperLabel receives 5 as its second argument in these cases: 3 and even 0 give a numbered
    // paper label, while 6 gives the random label.
    void paperLabel_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("label");
        QTest::newRow("fixed 3") << 3 << "第3套试卷";
        QTest::newRow("no match") << 0 << "第0套试卷";
        QTest::newRow("random") << 6 << "随机组卷";
    }
    void paperLabel()
    {
        QFETCH(int, paper);
        QFETCH(QString, label);
        QCOMPARE(ExamResult::paperLabel(paper, 5), label);
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "001"
                               << "学生甲"
                               << "001学生甲.mdb";
        // "../x" has each dot and the slash replaced by '_', so the name cannot leave the folder,
        // which fileName checks through absolutePath.
        QTest::newRow("parent folder") << ""
                                       << "../x"
                                       << "___x.mdb";
        QTest::newRow("separators") << "a/b:c"
                                    << "张三"
                                    << "a_b_c张三.mdb";
        // Nine forbidden signs give nine underscores.
        QTest::newRow("every forbidden sign") << "\\/:*?\"<>|"
                                              << ""
                                              << "_________.mdb";
        // Tab and newline are replaced like the forbidden signs.
        QTest::newRow("control characters") << "1\t2"
                                            << "\n"
                                            << "1_2_.mdb";
        QTest::newRow("leading dot") << ".hidden"
                                     << ""
                                     << "_hidden.mdb";
        // "." joined to "." is ".."; both dots become '_', leaving "__" before the extension.
        QTest::newRow("dots only keep the extension") << "."
                                                      << "."
                                                      << "__.mdb";
        QTest::newRow("inner dots stay") << "00.1"
                                         << "李..四"
                                         << "00.1李..四.mdb";
        // A reserved device name gets a leading '_'.
        QTest::newRow("device name") << "con"
                                     << ""
                                     << "_con.mdb";
        // The prefix is added even when an extension follows the device name.
        QTest::newRow("device name with extension") << "NUL"
                                                    << ".txt"
                                                    << "_NUL.txt.mdb";
        // com10 is not a reserved name, so it stays unchanged.
        QTest::newRow("device name inside a longer one") << "com10"
                                                         << ""
                                                         << "com10.mdb";
    }

    // A number and name too long for a file name still give a file of their own.
    void longNamesFitTheFileSystem()
    {
        // 120 characters of 3 UTF-8 bytes each make 360 bytes, over the 255-byte limit, yet the
        // two numbers must still give different shortened names.
        const QString name = QString(120, QChar(u'张'));
        const QString a = store::ResultsFile::fileNameFor("001", name);
        const QString b = store::ResultsFile::fileNameFor("002", name);
        QVERIFY(a.toUtf8().size() <= 255);
        QVERIFY(a != b);
        QVERIFY(a.startsWith("001张张"));
        QVERIFY(a.endsWith(".mdb"));
        QTemporaryDir dir;
        store::Settings settings;
        settings.resultsDir = dir.path();
        store::ResultRow row;
        row.studentNo = "001";
        row.studentName = name;
        // Recording must create and reopen the shortened file, and the name column keeps all 120
        // characters.
        QVERIFY(store::RecordResult(row, settings));
        store::Connection c(store::ResultsFile::pathFor(dir.path(), "001", name),
                            settings.dbPassword);
        QCOMPARE(c.scalar("SELECT 姓名 FROM 成绩").toString(), name);
    }
    void fileName()
    {
        QFETCH(QString, no);
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(store::ResultsFile::fileNameFor(no, name), file);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("考试结果"));
        // Whatever the input, the results file lands directly in the given folder.
        QCOMPARE(QFileInfo(store::ResultsFile::pathFor(folder, no, name)).absolutePath(),
                 QDir(folder).absolutePath());
    }

    // The row lands in its own encrypted file with the exact table definition; a second result
    // for the same candidate appends; long texts are kept whole.
    void recording()
    {
        QTemporaryDir dir;
        store::Settings settings;
        // A nested folder that does not exist yet is created when the result is recorded.
        settings.resultsDir = dir.filePath(QStringLiteral("考试结果/子目录"));
        settings.dbPassword = QStringLiteral("pw-结果");
        const store::ResultRow first = sampleRow();
        QVERIFY(store::RecordResult(first, settings));

        const QString path = QDir(settings.resultsDir).filePath(QStringLiteral("001学生甲.mdb"));
        QVERIFY(QFileInfo(path).isFile());
        // The file is encrypted: the default password cannot open it, and its first bytes lack the
        // plain SQLite header.
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 store::Connection(path, store::Settings::defaultDbPassword()));
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.read(16).startsWith("SQLite format"));
        {
            store::Connection c(path, settings.dbPassword);
            // SQLite keeps the statement as given, with its first keywords in capitals.
            const QString stored =
                c.scalar(QStringLiteral("select sql from sqlite_master where name='成绩'"))
                    .toString();
            // mid(12) drops the 12 characters of "create table".
            QCOMPARE(stored, QStringLiteral("CREATE TABLE") +
                                 store::ResultsFile::createTableStatement().mid(12));
            QCOMPARE(c.columnNames(QStringLiteral("成绩")),
                     QStringList({"学号", "姓名", "总分", "单选题", "多选题", "是非题", "填空题",
                                  "试卷号", "提交时间", "IP地址"}));
        }
        QCOMPARE(store::ResultsFile::createTableStatement(),
                 QStringLiteral("create table 成绩(学号 text(16),姓名 text(16),总分 integer,"
                                "单选题 integer,多选题 integer,是非题 integer,填空题 integer,"
                                "试卷号 text(20),提交时间 text(20),IP地址 text(15))"));

        store::ResultRow second = sampleRow();
        second.total = 99;
        second.paper = QStringLiteral("随机组卷");
        QVERIFY(store::RecordResult(second, settings));
        // A second result for the same candidate is appended after the first row, which is kept.
        QCOMPARE(storedRows(path, settings.dbPassword),
                 QStringList({"001|学生甲|23|10|6|3|4|第2套试卷|2026/06/01 10:30:05|192.168.1.20",
                              "001|学生甲|99|10|6|3|4|随机组卷|2026/06/01 10:30:05|192.168.1.20"}));

        // The number and name of 20 characters each exceed the declared text(16), and the address
        // exceeds text(15); SQLite does not enforce declared lengths, so all are stored whole.
        const QString longNo = QStringLiteral("20260601000000000001"); // 20 characters
        const QString longName = QStringLiteral("欧阳上官司马诸葛东方西门南宫长孙宇文慕容"); // 20
        store::ResultRow wide = sampleRow(longNo, longName);
        wide.ipAddress = QStringLiteral("2001:0db8:85a3:0000:0000:8a2e:0370:7334");
        QVERIFY(store::RecordResult(wide, settings));
        const QStringList rows =
            storedRows(store::ResultsFile::pathFor(settings.resultsDir, longNo, longName),
                       settings.dbPassword);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].startsWith(longNo + '|' + longName + '|'));
        QVERIFY(rows[0].endsWith(wide.ipAddress));
    }

    // A sitting's record goes into 考试记录 in the same transaction as its row; 成绩 keeps its
    // exact definition. A journal left while submitting is completed once by its sitting id,
    // even when another sitting gave the very same row.
    void sittingRecordGoesWithTheRow()
    {
        QTemporaryDir dir;
        store::Settings settings;
        settings.resultsDir = dir.path();
        const store::ResultRow row = sampleRow();
        store::JournalState journal;
        journal.sittingId = QStringLiteral("0b5f3a9e-3c1d-4b7a-9d2e-6f1a2b3c4d5e");
        journal.countdownStarted = true;
        journal.startTime = QDateTime(QDate(2026, 6, 1), QTime(9, 45, 0));
        journal.resumes = 2;
        journal.submission = row;
        // The sitting record built from journal and row goes in with the row in one call.
        QVERIFY(store::RecordResult(row, settings, store::SittingRecord::of(journal, row)));
        const QString path = store::ResultsFile::pathFor(dir.path(), "001", "学生甲");
        // Reads the seven 考试记录 columns of each sitting, joined by '|'.
        const auto sittings = [&] {
            QStringList out;
            store::Connection c(path, settings.dbPassword);
            store::Statement st(c, QStringLiteral("SELECT 学号, 姓名, 试卷号, 开始时间, 结束时间, "
                                                  "续考次数, 考试编号 FROM 考试记录"));
            while (st.step()) {
                QStringList cells;
                for (int i = 0; i < 7; ++i)
                    cells << st.column(i).toString();
                out << cells.join('|');
            }
            return out;
        };
        // The start time comes from the journal, the end time from the row's submitted time, and
        // 续考次数 from resumes.
        QCOMPARE(sittings(), QStringList{"001|学生甲|第2套试卷|2026/06/01 09:45:00|"
                                         "2026/06/01 10:30:05|2|" +
                                         journal.sittingId});
        QCOMPARE(storedRows(path, settings.dbPassword).size(), 1);
        {
            store::Connection c(path, settings.dbPassword);
            QCOMPARE(c.columnNames(QStringLiteral("成绩")),
                     QStringList({"学号", "姓名", "总分", "单选题", "多选题", "是非题", "填空题",
                                  "试卷号", "提交时间", "IP地址"}));
        }

        // Completing the same sitting again writes nothing; another sitting with the same row
        // is a row of its own.
        const QString journalPath = store::ResultsFile::journalPathFor(dir.path(), "001", "学生甲");
        // This sitting id is already in the file, so completion succeeds without adding a row.
        QVERIFY(store::completeRecording(journalPath, journal, settings));
        QCOMPARE(storedRows(path, settings.dbPassword).size(), 1);
        store::JournalState other = journal;
        other.sittingId = QStringLiteral("9a8b7c6d-0000-4000-8000-000000000002");
        // A new id with the identical row adds both a row and a sitting.
        QVERIFY(store::completeRecording(journalPath, other, settings));
        QCOMPARE(storedRows(path, settings.dbPassword).size(), 2);
        QCOMPARE(sittings().size(), 2);
    }

    // Completing a journal hands the row and its record on while the journal is still on the
    // disk (a kill there completes it again), then removes it. A journal written before sittings
    // had ids gets one made from its row: the same row always the same id, another row another.
    void completionHandsTheRowOnBeforeTheJournalGoes()
    {
        QTemporaryDir dir;
        store::Settings settings;
        settings.resultsDir = dir.path();
        const store::ResultRow row = sampleRow();
        store::JournalState journal;
        journal.studentNo = row.studentNo;
        journal.studentName = row.studentName;
        journal.paperLabel = row.paper;
        journal.typeCounts = {1, 0, 0, 0};
        journal.questions = {{10001, "A", 1, {}, false}};
        journal.resumes = 1;
        journal.submission = row;
        const QString journalPath = store::ResultsFile::journalPathFor(dir.path(), "001", "学生甲");
        // begin writes the journal to disk, giving completion a file to remove.
        QVERIFY(store::AnswerJournal(journalPath, settings.dbPassword).begin(journal));

        QList<store::SittingRecord> handed;
        // Runs during completion and checks that the journal still exists at that moment.
        const auto onRecorded = [&](const store::ResultRow& r, const store::SittingRecord& rec) {
            QCOMPARE(r, row);
            QVERIFY(QFileInfo::exists(journalPath));
            handed << rec;
        };
        QVERIFY(store::completeRecording(journalPath, journal, settings, onRecorded));
        QVERIFY(!QFileInfo::exists(journalPath));
        QCOMPARE(handed.size(), 1);
        // sittingId was never set in this journal, so the id is derived from the row and must
        // parse as a UUID.
        QVERIFY(!QUuid::fromString(handed[0].sittingId).isNull());
        QCOMPARE(handed[0].resumes, 1);
        QCOMPARE(handed[0].endTime, row.submitted);

        // Killed before the journal went: the same journal completes to the same record, and
        // the results file keeps one row, whose 考试记录 names that id.
        QVERIFY(store::AnswerJournal(journalPath, settings.dbPassword).begin(journal));
        // Completing the rewritten journal again derives the same id and finds it already in the
        // file. It adds no row, though the callback runs a second time.
        QVERIFY(store::completeRecording(journalPath, journal, settings, onRecorded));
        QCOMPARE(handed.size(), 2);
        QCOMPARE(handed[1].sittingId, handed[0].sittingId);
        const QString path = store::ResultsFile::pathFor(dir.path(), "001", "学生甲");
        QCOMPARE(storedRows(path, settings.dbPassword).size(), 1);
        QVERIFY(store::ResultsFile::holdsSitting(path, settings.dbPassword, handed[0].sittingId));

        // Any column that differs makes another id.
        store::ResultRow other = row;
        other.ipAddress += QLatin1Char('0');
        QVERIFY(store::SittingRecord::of(journal, other).sittingId != handed[0].sittingId);
        other = row;
        // "00" + "1学生甲" and "001" + "学生甲" join to the same text, yet give another id, so the
        // derivation keeps the fields apart.
        other.studentNo = QStringLiteral("00");
        other.studentName = QStringLiteral("1学生甲");
        QVERIFY(store::SittingRecord::of(journal, other).sittingId != handed[0].sittingId);
    }

    // Failures name the file and the reason and write nothing; mended, the retry records.
    void recordingFailures()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("plain-file"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        store::Settings settings;
        settings.resultsDir = blocker + QStringLiteral("/考试结果");
        const store::ResultRow row = sampleRow();
        // The results folder would sit under a plain file, so it cannot be created and nothing is
        // written.
        const auto recorded = store::RecordResult(row, settings);
        QVERIFY(!recorded);
        const QString error = recorded.error().message;
        QVERIFY2(error.contains(QDir::toNativeSeparators(store::ResultsFile::pathFor(
                     settings.resultsDir, row.studentNo, row.studentName))),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("无法创建成绩文件夹")), qPrintable(error));
        // Kind Io marks a file-system failure.
        QCOMPARE(recorded.error().kind, base::Error::Kind::Io);

        // A results file that another password keeps closed is left as it is.
        settings.resultsDir = dir.filePath(QStringLiteral("考试结果"));
        settings.dbPassword = QStringLiteral("first");
        // The file is created under the password "first".
        QVERIFY(store::RecordResult(row, settings));
        settings.dbPassword = QStringLiteral("second");
        // The second password cannot open the file, so recording fails, and the one row stays
        // readable with the first password.
        const auto locked = store::RecordResult(row, settings);
        QVERIFY(!locked);
        QVERIFY2(locked.error().message.contains(QStringLiteral("数据库密码不对")),
                 qPrintable(locked.error().message));
        QCOMPARE(
            storedRows(store::ResultsFile::pathFor(settings.resultsDir, "001", "学生甲"), "first")
                .size(),
            1);
    }
};

QTEST_GUILESS_MAIN(TestResults)
#include "tst_results.moc"
