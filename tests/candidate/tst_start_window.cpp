/*
 * Tests the start window's load and login. The tests cover how an unreadable or unusable bank ends
 * the run with an error box, what the exam-mode window shows, and how the number and name are
 * checked and confirmed. They also cover how practice mode skips the login and how 退出 ends the
 * program. A TestHarness records boxes and window loads, and one test also drives a real Qt
 * message box through platform::QtDialogs. That real box shows that the plain text lands on the
 * box's face and the detail lands behind its detail button. Bank faults are made by editing the
 * generated bank file with SQL before the load, and each fault must end the program with exit code
 * 1 before any window is shown.
 */
#include "CandidateFixture.h"
#include "store/BankSchema.h"
#include "store/Connection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

class TestStartWindow : public QObject
{
    Q_OBJECT

private slots:
    // A bank the program cannot read ends the run with a box in plain words: the file's name and
    // what is wrong with it. The path and the engine's own text are kept behind the box's
    // 详细信息 button, and the box shows them there (a real box).
    void unreadableBankIsToldInPlainWords()
    {
        TestHarness h(candidateBank(true));
        // A folder in the bank's place: the engine cannot open it.
        QVERIFY(QFile::remove(h.state.bankPath()));
        QVERIFY(QDir().mkpath(h.state.bankPath()));
        h.windows.show("Frm_Start");
        QVERIFY(h.windows.hasEnded());
        QCOMPARE(h.windows.exitCode(), 1);
        const auto& box = h.dialogs.last();
        QCOMPARE(box.title, QStringLiteral("题库错误"));
        QCOMPARE(box.icon, Icon::Error);
        // The text names the file only. The program folder's path and the engine's own English
        // message must stay out of the text and go to the detail instead.
        QVERIFY2(box.text.contains(QStringLiteral("vexa.mdb")), qPrintable(box.text));
        QVERIFY2(!box.text.contains(h.programDir()), qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("unable to open")), qPrintable(box.text));
        QVERIFY2(box.detail.contains(h.state.bankPath()), qPrintable(box.detail));

        // The real box: the plain text on the face, the detail behind its button.
        QString shown;
        QString behind;
        QTimer poll;
        // failure() does not return until its box closes, so the box is found, read and closed
        // from a timer that fires inside the box's own event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* real = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = real->text();
                behind = real->detailedText();
                real->close();
            }
        });
        // Polling every 20 ms also catches the box however long it takes to become the active
        // modal widget.
        poll.start(20);
        platform::QtDialogs dialogs;
        // The box is fed the recorded text and detail, so the comparison shows that the real box
        // puts each one where the recording says.
        dialogs.failure(base::Error{base::Error::Kind::Io, box.text, box.detail}, {},
                        QStringLiteral("题库错误"));
        QCOMPARE(shown, box.text);
        QCOMPARE(behind, box.detail);
    }

    void examModeLoadShowsTheLogin()
    {
        BankBuilder bank = candidateBank(true);
        bank.paper.Biaoti = "计算机应用基础";
        TestHarness h(bank);
        h.windows.show("Frm_Start");

        Form* w = h.windows.find("Frm_Start");
        QVERIFY(w && w->isVisible());
        // ConfigLoaded records that the bank's paper settings were read, and the failure tests
        // below expect it to stay false.
        QVERIFY(h.state.ConfigLoaded);
        QCOMPARE(w->windowTitle(), QString("Orlivane"));
        QVERIFY(platform::hasStrippedButtons(w));
        const QImage icon = w->windowIcon().pixmap(16, 16).toImage();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixelColor(8, 8).alpha(), 0); // an empty picture
        // In the middle of the screen.
        QCOMPARE(w->geometry().center(), w->screen()->availableGeometry().center());
        QCOMPARE(platform::caption(h.control<QLabel>("Frm_Start", "Label2")),
                 QString("计算机应用基础"));
        QCOMPARE(h.control<QLabel>("Frm_Start", "Label5")->text(),
                 QString("进入考试前，请先正确输入你的学号和姓名"));
        QCOMPARE(h.control<QLabel>("Frm_Start", "Label1")->text(), QString("Varnelo"));
        QCOMPARE(h.control<QPushButton>("Frm_Start", "CmdStart")->text(), QString("登录"));
        QCOMPARE(h.control<QPushButton>("Frm_Start", "Command1")->text(), QString("退出"));
        QCOMPARE(h.control<QLineEdit>("Frm_Start", "Text1")->accessibleName(), QString("学号："));
        QCOMPARE(h.control<QLineEdit>("Frm_Start", "Text2")->accessibleName(), QString("姓名："));
        QVERIFY(h.dialogs.boxes.isEmpty());
        QVERIFY(!h.windows.isLoaded("Frm_Index"));
    }

    void login_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<bool>("loggedIn");

        // This box appears whenever either field is empty, before any confirmation is asked.
        const QString missing = "请键入你的学号和姓名！";
        const QString missingTitle = "键入学号和姓名，登录考试";
        // The check repeats the number and the name it asks about.
        const auto check = [](const QString& number, const QString& name) {
            // The \r\r leaves a blank line between the question and the repeated values.
            return "请核对键入的学号和姓名，确认是正确的吗？\r\r学号：" + number + "\r姓名：" +
                   name;
        };
        const QString checkTitle = "确认试题";
        QTest::newRow("both empty")
            << ""
            << "" << Answer::Ok << missing << missingTitle << Buttons::Ok << false;
        QTest::newRow("number empty")
            << ""
            << "张三" << Answer::Ok << missing << missingTitle << Buttons::Ok << false;
        QTest::newRow("name empty")
            << "2024001"
            << "" << Answer::Ok << missing << missingTitle << Buttons::Ok << false;
        // Answering 否 stores nothing and leaves both fields as typed.
        QTest::newRow("answered no") << "2024001"
                                     << "张三" << Answer::No << check("2024001", "张三")
                                     << checkTitle << Buttons::YesNo << false;
        QTest::newRow("answered yes") << "2024001"
                                      << "张三" << Answer::Yes << check("2024001", "张三")
                                      << checkTitle << Buttons::YesNo << true;
        // Spaces are not trimmed, so an all-space number and name pass the empty check and are
        // stored unchanged.
        QTest::newRow("spaces only, kept as typed")
            << "  "
            << "   " << Answer::Yes << check("  ", "   ") << checkTitle << Buttons::YesNo << true;
        // A twenty-digit number and a name with spaces inside and around it are both kept whole,
        // with no cut to a column width.
        QTest::newRow("longer than a results column")
            << "20240010020030040050"
            << " 欧阳 娜娜 " << Answer::Yes << check("20240010020030040050", " 欧阳 娜娜 ")
            << checkTitle << Buttons::YesNo << true;
    }
    void login()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(Answer, answer);
        QFETCH(QString, boxText);
        QFETCH(QString, boxTitle);
        QFETCH(Buttons, buttons);
        QFETCH(bool, loggedIn);

        TestHarness h(candidateBank(true));
        h.windows.show("Frm_Start");
        Form* start = h.windows.find("Frm_Start");
        // The answer is queued before logIn because the box is answered inside the login itself.
        h.dialogs.queueAnswer(answer);
        logIn(h, number, name);

        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, boxText);
        QCOMPARE(h.dialogs.last().title, boxTitle);
        QCOMPARE(h.dialogs.last().icon, Icon::Warning);
        QCOMPARE(h.dialogs.last().buttons, buttons);
        if (loggedIn) {
            // On success the typed values are stored unchanged and the start window is unloaded in
            // favour of the selection window.
            QCOMPARE(h.state.candidate.StudentNo, number);
            QCOMPARE(h.state.candidate.StudentName, name);
            QVERIFY(!h.windows.isLoaded("Frm_Start"));
            QVERIFY(h.windows.find("Frm_Index") && h.windows.find("Frm_Index")->isVisible());
        } else {
            QCOMPARE(h.state.candidate.StudentNo, QString());
            QCOMPARE(h.state.candidate.StudentName, QString());
            // Comparing the pointer shows that the very same window stays, not a reloaded copy.
            QCOMPARE(h.windows.find("Frm_Start"), start);
            QVERIFY(start->isVisible());
            QCOMPARE(h.control<QLineEdit>("Frm_Start", "Text1")->text(), number);
            QCOMPARE(h.control<QLineEdit>("Frm_Start", "Text2")->text(), name);
            QVERIFY(!h.windows.isLoaded("Frm_Index"));
        }
        // No login outcome, accepted or refused, ends the program.
        QVERIFY(!h.windows.hasEnded());
    }

    void practiceModeSkipsTheLogin()
    {
        ShownWindows shown;
        TestHarness h(candidateBank(false));
        h.windows.show("Frm_Start");

        // In practice mode the start window is loaded but never shown; its load opens the
        // selection window directly and records no candidate.
        QVERIFY(h.windows.isLoaded("Frm_Start"));
        QVERIFY(!shown.names.contains("Frm_Start"));
        QVERIFY(h.windows.find("Frm_Index")->isVisible());
        QCOMPARE(h.state.candidate.StudentNo, QString());
        QCOMPARE(h.state.candidate.StudentName, QString());
        QVERIFY(h.dialogs.boxes.isEmpty());
    }

    void quitEndsAtOnce()
    {
        TestHarness h(candidateBank(true));
        h.windows.show("Frm_Start");
        // Command1 is 退出: it ends the program with code 0 and shows no box.
        h.control<QPushButton>("Frm_Start", "Command1")->click();
        QVERIFY(h.windows.hasEnded());
        QCOMPARE(h.windows.exitCode(), 0);
        QVERIFY(h.dialogs.boxes.isEmpty());
    }

    void unusableBankEndsTheProgram_data()
    {
        QTest::addColumn<bool>("removeFile");
        QTest::addColumn<QString>("dbPassword");
        QTest::addColumn<QString>("change");   // SQL run on the bank
        QTest::addColumn<QString>("expected"); // end of the message after the file name
        // For the missing file and the wrong password only the file name and the path are checked,
        // and the wording is left free.
        QTest::newRow("missing file") << true << QString() << QString() << QString();
        QTest::newRow("wrong database password")
            << false << QString("123456") << QString() << QString();
        // Each of these used to start in practice mode or with an empty paper.
        QTest::newRow("null mode") << false << QString() << "UPDATE paper SET LxKs=NULL"
                                   << "”的试卷设置记录中“LxKs”为空值（NULL）。";
        QTest::newRow("mode as text")
            << false << QString() << "UPDATE paper SET LxKs='考试'"
            << "”的试卷设置记录中“LxKs”的值“考试”不是是否值（应为 0、1、true 或 false）。";
        QTest::newRow("null time") << false << QString() << "UPDATE paper SET JSsj=NULL"
                                   << "”的试卷设置记录中“JSsj”为空值（NULL）。";
        QTest::newRow("null count") << false << QString() << "UPDATE paper SET SCNo=NULL"
                                    << "”的试卷设置记录中“SCNo”为空值（NULL）。";
        QTest::newRow("count below 0") << false << QString() << "UPDATE paper SET SJNo=-1"
                                       << "”的试卷设置记录中“SJNo”的值“-1”小于 0。";
        // The other counts are 2, 1 and 1, so STNo 100 gives 2 + 1 + 1 + 100 = 104, which is above
        // the limit of 101.
        QTest::newRow("more than 101 questions")
            << false << QString() << "UPDATE paper SET STNo=100"
            << "”的试卷设置记录中每卷的试题数 SCNo + SMNo + SJNo + STNo 共 104 题，超过了 101 "
               "题。";
        // subjects is rebuilt with Section first, which moves subjectid to column 2. The load
        // checks column positions, not only column names.
        QTest::newRow("question column out of place")
            << false << QString()
            << "CREATE TABLE s2 AS SELECT Section,subjectid,Content,SubjectKey,selectA,selectB,"
               "selectC,selectD,selectE,Choosen FROM subjects; DROP TABLE subjects; "
               "ALTER TABLE s2 RENAME TO subjects"
            << "”的数据表“subjects”中字段“subjectid”应为第 1 列，现为第 2 列。";
    }
    void unusableBankEndsTheProgram()
    {
        QFETCH(bool, removeFile);
        QFETCH(QString, dbPassword);
        QFETCH(QString, change);
        QFETCH(QString, expected);
        ShownWindows shown;
        TestHarness h(candidateBank(true));
        // This is the bank file's path derived from the program folder, the same path the load
        // uses.
        const QString bankFile = store::BankSchema::filePath(h.programDir());
        if (removeFile)
            QVERIFY(QFile::remove(bankFile));
        if (!dbPassword.isEmpty())
            h.state.settings.dbPassword = dbPassword;
        if (!change.isEmpty()) {
            // The connection is scoped to this block, so it is gone before the load opens the
            // file.
            store::Connection c(bankFile, h.state.settings.dbPassword);
            c.execute(change);
        }

        h.windows.show("Frm_Start");

        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().title, QString("题库错误"));
        QCOMPARE(h.dialogs.last().icon, Icon::Error);
        QCOMPARE(h.dialogs.last().buttons, Buttons::Ok);
        // The file by its name in the text, the whole path in the detail for the proctor.
        QVERIFY2(h.dialogs.last().text.contains(QStringLiteral("“vexa.mdb”")),
                 qPrintable(h.dialogs.last().text));
        // The detail is accepted with either native or forward-slash separators.
        QVERIFY2(h.dialogs.last().detail.contains(QDir::toNativeSeparators(bankFile)) ||
                     h.dialogs.last().detail.contains(bankFile),
                 qPrintable(h.dialogs.last().detail));
        if (!expected.isEmpty())
            QCOMPARE(h.dialogs.last().text, QStringLiteral("题库文件“vexa.mdb") + expected);
        QVERIFY(h.windows.hasEnded());
        QCOMPARE(h.windows.exitCode(), 1);
        QVERIFY(shown.names.isEmpty());
        // A failed load leaves ConfigLoaded false.
        QVERIFY(!h.state.ConfigLoaded);
    }
};

QTEST_MAIN(TestStartWindow)
#include "tst_start_window.moc"
