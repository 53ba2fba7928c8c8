/*
 * Tests the start-password window that an exam-mode candidate reaches after logging in and
 * choosing a paper. The tests cover what it shows, how the typed text is compared with the bank's
 * start password, and where its two buttons and its title bar lead. Each test takes the
 * candidate's way there through openStartPassword and then acts on Text1, Command1 (开始考试) and
 * Command2 (重新登录). The password rows pair a stored password with a typed text to pin down exactly
 * which differences are tolerated and which are not.
 */
#include "CandidateFixture.h"
#include "candidate/CandidateTexts.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using platform::Buttons;
using platform::Icon;

namespace {

// The candidate's way to the start-password window: login, then the paper at list position item.
void openStartPassword(TestHarness& h, int item, const QString& number = "2024001",
                       const QString& name = "张三")
{
    h.windows.show("Frm_Start");
    logInConfirmed(h, number, name);
    // item is a list position: 0 is the first fixed paper, and the position after the fixed papers
    // is the random one.
    choosePaper(h, item);
    // The login and paper confirmation boxes are cleared so that only this window's boxes are
    // counted.
    h.dialogs.clear();
}

QLineEdit* entry(TestHarness& h)
{
    // The start window also has a Text1, so the window name is what selects the password entry
    // here.
    return h.control<QLineEdit>("Frm_mima", "Text1");
}

void clickStart(TestHarness& h)
{
    h.control<QPushButton>("Frm_mima", "Command1")->click();
}

} // namespace

class TestStartPassword : public QObject
{
    Q_OBJECT

private slots:
    // The confirmation's texts are the text tests' business; here only that the window names
    // the candidate and the chosen paper.
    void confirmationNamesCandidateAndPaper_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("paperText");
        // With three fixed papers (ZNo 3), position 3 is the random entry, which has no number in
        // its name.
        QTest::newRow("random paper") << 3 << "随机组卷；";
    }
    void confirmationNamesCandidateAndPaper()
    {
        QFETCH(int, item);
        QFETCH(QString, paperText);
        BankBuilder bank = candidateBank(true);
        bank.paper.ZNo = 3;
        TestHarness h(bank);
        openStartPassword(h, item, "2024001", "李四");

        Form* w = h.windows.find("Frm_mima");
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QString("Orlivane"));
        // Unlike the start and selection windows, this one keeps its title-bar buttons, and that
        // is what lets closingFromTheTitleBarEndsTheProgram close it.
        QVERIFY(!platform::hasStrippedButtons(w));
        // The caption opens with 24 spaces and uses \r\r to make each blank line.
        const QString expected = QString(24, ' ') +
                                 "请再次确认：\r\r你的学号是：2024001，姓名是：李四，你选的是" +
                                 paperText +
                                 "\r\r如果正确，请等待监考教师发布开考密码，且将密码键入后\r\r"
                                 "按'开始考试'按钮，否则按'重新登录'按钮。";
        QCOMPARE(platform::caption(h.control<QLabel>("Frm_mima", "Label1")), expected);
        QCOMPARE(h.control<QLabel>("Frm_mima", "Label2")->text(), QString("开考密码："));
        QCOMPARE(h.control<QPushButton>("Frm_mima", "Command1")->text(), QString("开始考试"));
        QCOMPARE(h.control<QPushButton>("Frm_mima", "Command2")->text(), QString("重新登录"));
        QCOMPARE(entry(h)->accessibleName(), QString("开考密码："));
        QCOMPARE(entry(h)->echoMode(), QLineEdit::Password);
        QCOMPARE(entry(h)->text(), QString());
    }

    // What is typed shows as one star per character, not as the style's dot.
    void entryEchoesStars()
    {
        TestHarness h;
        openStartPassword(h, 0);
        // keyClicks sends real key events, so the echo mode applies, and the space shows as a
        // fourth star.
        QTest::keyClicks(entry(h), "ab c");
        QCOMPARE(entry(h)->text(), QString("ab c"));
        QCOMPARE(entry(h)->displayText(), QString("****"));
    }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << "Kaishi7"
                               << "Kaishi7" << true;
        // Spaces around the typed text are ignored, so this padded entry matches.
        QTest::newRow("spaces around") << "Kaishi7"
                                       << "  Kaishi7   " << true;
        QTest::newRow("other letter case") << "Kaishi7"
                                           << "kaishi7" << false;
        // Only spaces are trimmed; a leading tab stays and makes the entry differ.
        QTest::newRow("tab is not a space") << "Kaishi7"
                                            << "\tKaishi7" << false;
        QTest::newRow("empty entry") << "Kaishi7"
                                     << "" << false;
        // The entry is trimmed but the stored password is not, so " Kaishi7" typed becomes
        // "Kaishi7" and can never equal a stored leading space.
        QTest::newRow("stored spaces count") << " Kaishi7"
                                             << " Kaishi7" << false;
        QTest::newRow("empty password, empty entry") << ""
                                                     << "" << true;
        // After trimming, an all-space entry is empty and matches an empty password.
        QTest::newRow("empty password, spaces") << ""
                                                << "    " << true;
    }
    void passwordCheck()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        BankBuilder bank = candidateBank(true);
        bank.startPassword = password;
        TestHarness h(bank);
        openStartPassword(h, 0);

        // setText is used rather than typing so that tabs and spaces reach the entry exactly as
        // given.
        entry(h)->setText(typed);
        clickStart(h);

        if (accepted) {
            // An accepted password shows no box and replaces this window with the exam window.
            QVERIFY(h.dialogs.boxes.isEmpty());
            QVERIFY(!h.windows.isLoaded("Frm_mima"));
            QVERIFY(h.windows.isLoaded("Frm_Exam"));
            return;
        }
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, QString("密码输入错误，请重新驶入！"));
        QCOMPARE(h.dialogs.last().title, QString("Orlivane"));
        // The refusal box carries no icon and only an OK button.
        QCOMPARE(h.dialogs.last().icon, Icon::None);
        QCOMPARE(h.dialogs.last().buttons, Buttons::Ok);
        // The wrong entry is kept as it was typed, so the candidate can correct it.
        QCOMPARE(entry(h)->text(), typed);
        QVERIFY(h.windows.find("Frm_mima")->isVisible());
        QVERIFY(!h.windows.isLoaded("Frm_Exam"));
    }

    void wrongEntriesCanBeRepeated()
    {
        TestHarness h(candidateBank(true));
        openStartPassword(h, 0);
        // Each wrong entry gives its own box, and the window stays usable after every one.
        for (const QString typed : {"a", "b", "c"}) {
            entry(h)->setText(typed);
            clickStart(h);
        }
        QCOMPARE(h.dialogs.boxes.size(), 3);
        // A default BankBuilder's start password is the one this bank holds, so entering it opens
        // the exam and adds no fourth box.
        entry(h)->setText(BankBuilder().startPassword);
        clickStart(h);
        QCOMPARE(h.dialogs.boxes.size(), 3);
        QVERIFY(h.windows.isLoaded("Frm_Exam"));
    }

    void loginAgainStartsAfresh()
    {
        BankBuilder bank = candidateBank(true);
        bank.paper.Biaoti = "计算机应用基础";
        TestHarness h(bank);
        openStartPassword(h, 1);
        // The connection's address is kept so the test can show afterwards that going back to
        // login keeps the same connection.
        const store::Connection* bankConnection = h.state.cnBank.get();

        h.control<QPushButton>("Frm_mima", "Command2")->click();

        QVERIFY(!h.windows.isLoaded("Frm_mima"));
        Form* start = h.windows.find("Frm_Start");
        QVERIFY(start && start->isVisible());
        QCOMPARE(h.control<QLineEdit>("Frm_Start", "Text1")->text(), QString());
        QCOMPARE(h.control<QLineEdit>("Frm_Start", "Text2")->text(), QString());
        // Label2 shows the fixed wording rather than the paper title that the first load put
        // there.
        QCOMPARE(platform::caption(h.control<QLabel>("Frm_Start", "Label2")),
                 QString("理论题训练及模拟考试"));
        QCOMPARE(h.state.cnBank.get(), bankConnection); // the bank was not loaded again
        // PaperIndex keeps the earlier choice (position 1 gives 2) until a new paper is chosen.
        QCOMPARE(h.state.PaperIndex, 2);
        QVERIFY(h.dialogs.boxes.isEmpty());

        // The new login goes on to a fresh paper selection.
        logInConfirmed(h, "2024002", "王五");
        // The new candidate replaces the earlier one in the shared state.
        QCOMPARE(h.state.candidate.StudentName, QString("王五"));
        QVERIFY(h.windows.find("Frm_Index")->isVisible());
    }

    void closingFromTheTitleBarEndsTheProgram()
    {
        TestHarness h(candidateBank(true));
        openStartPassword(h, 0);
        // Closing from the title bar unloads the window and ends the program with code 0, the same
        // as a normal quit.
        h.windows.find("Frm_mima")->close();
        QVERIFY(!h.windows.isLoaded("Frm_mima"));
        QVERIFY(h.windows.hasEnded());
        QCOMPARE(h.windows.exitCode(), 0);
    }
};

QTEST_MAIN(TestStartPassword)
#include "tst_start_password.moc"
