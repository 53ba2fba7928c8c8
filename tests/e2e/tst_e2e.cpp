// Whole candidate runs through the real windows: controls are found by name and clicked, message
// boxes are answered by the scripted dialogs, time comes from the settable clock, and the files
// the run leaves behind are opened and checked.
#include "TestHarness.h"
#include "platform/ScreenText.h"
#include "store/Connection.h"
#include "store/ResultsFile.h"
#include "store/StoreError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

namespace {

using platform::Answer;

// A double-click on a list row, as the mouse delivers it: a click, then the second press that
// the system reports as a double-click.
void doubleClickRow(QListWidget* list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Types text into a control key by key; characters without a key of their own (Chinese) arrive
// as key events carrying their text, as an input method delivers them.
void typeInto(QWidget* edit, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(edit, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    }
}

// The candidate's way through the windows, step by step.
class Sitter
{
public:
    explicit Sitter(TestHarness& harness) : h(harness) {}

    // By keyboard, a push button is reached with Tab and pressed with Enter; an option or a check
    // box is given the focus and pressed with Space.
    bool byKeyboard = false;

    void activate(QWidget* window)
    {
        if (QApplication::activeWindow() == window)
            return;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void tabTo(QWidget* target)
    {
        QWidget* window = target->window();
        activate(window);
        for (int i = 0; i < 40 && window->focusWidget() != target; ++i)
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Tab);
        QCOMPARE(window->focusWidget(), target);
    }

    void pressKey(QAbstractButton* button)
    {
        if (qobject_cast<QPushButton*>(button)) {
            tabTo(button);
            QTest::keyClick(button, Qt::Key_Return);
        } else {
            activate(button->window());
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
        }
    }

    void click(const QString& window, const QString& name)
    {
        auto* button = h.control<QAbstractButton>(window, name);
        QVERIFY2(button, qPrintable(window + "." + name));
        QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(window + "." + name));
        if (byKeyboard) {
            pressKey(button);
            return;
        }
        // Near the left edge, where a check box or option button has its indicator.
        QTest::mouseClick(button, Qt::LeftButton, {},
                          qobject_cast<QPushButton*>(button) ? button->rect().center()
                                                             : QPoint(8, button->height() / 2));
    }
    void type(const QString& window, const QString& name, const QString& text)
    {
        auto* edit = h.control<QLineEdit>(window, name);
        QVERIFY2(edit, qPrintable(window + "." + name));
        edit->clear();
        typeInto(edit, text);
    }

    void start() { h.windows.show("Frm_Start"); }

    void login(const QString& no, const QString& name)
    {
        type("Frm_Start", "Text1", no);
        type("Frm_Start", "Text2", name);
        h.dialogs.queueAnswer(Answer::Yes);
        click("Frm_Start", "CmdStart");
    }

    void choosePaper(const QString& entry)
    {
        auto* combo = h.control<QComboBox>("Frm_Index", "CboChoose");
        QVERIFY(combo);
        const int index = combo->findText(entry);
        QVERIFY2(index >= 0, qPrintable(entry));
        combo->setCurrentIndex(index);
        h.dialogs.queueAnswer(Answer::Yes);
        click("Frm_Index", "CmdEnter");
    }

    void startPassword(const QString& password)
    {
        // By keyboard: Enter in the password box starts the exam.
        type("Frm_mima", "Text1", password);
        QTest::keyClick(h.control<QLineEdit>("Frm_mima", "Text1"), Qt::Key_Return);
    }

    int current() const { return h.state.CurrentQuestion; }
    QString key() const { return h.state.AnswerKeys[current() - 1]; }

    // Answers the shown question with the given letters / text.
    void answer(const QString& given)
    {
        const QString type = typeName();
        if (type == "single") {
            const int k = given.at(0).unicode() - 'A';
            click("Frm_Basic", QString("OptA_%1").arg(k));
        } else if (type == "multiple") {
            for (int k = 0; k < 5; ++k) {
                auto* box = h.control<QCheckBox>("Frm_Basic", QString("ChkA_%1").arg(k));
                QVERIFY(box && box->isVisible());
                if (!byKeyboard)
                    box->setChecked(given.contains(QChar('A' + k)));
                else if (box->isChecked() != given.contains(QChar('A' + k)))
                    pressKey(box);
            }
        } else if (type == "truefalse") {
            click("Frm_Basic", given == "Y" ? "OptJA_0" : "OptJA_1");
        } else {
            auto* edit = h.control<QLineEdit>("Frm_Basic", "TCtext");
            QVERIFY(edit && edit->isVisible());
            edit->clear();
            typeInto(edit, given);
        }
    }

    QString typeName() const
    {
        const int i = current() - 1;
        const auto& c = h.state.paperConfig;
        if (i < c.SCNo)
            return "single";
        if (i < c.SCNo + c.SMNo)
            return "multiple";
        if (i < c.SCNo + c.SMNo + c.SJNo)
            return "truefalse";
        return "fill";
    }

    void mark()
    {
        if (!byKeyboard)
            return click("Frm_Basic", "ChkMark");
        // The access key of 标记(&M).
        auto* box = h.control<QCheckBox>("Frm_Basic", "ChkMark");
        const bool before = box->isChecked();
        activate(box->window());
        QTest::keyClick(box->window(), Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(box->isChecked(), !before);
    }
    void next()
    {
        if (!byKeyboard)
            return click("Frm_Basic", "CmdNext");
        auto* window = h.windows.find("Frm_Basic");
        auto* button = h.control<QPushButton>("Frm_Basic", "CmdNext");
        const int from = current();
        activate(window);
        if (window->focusWidget() == button) {
            // After every move the focus stands on 下一题, so Enter goes on.
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            // Elsewhere the access key of 下一题(&N) does.
            QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
        }
        QTRY_COMPARE(current(), from + 1);
        QCOMPARE(window->focusWidget(), button);
    }
    void previous() { click("Frm_Basic", "CmdPrevious"); }

    TestHarness& h;
};

// A different but well-formed answer of the same type.
QString wrongAnswer(const QString& type, const QString& key)
{
    if (type == "single")
        return key.compare("A", Qt::CaseInsensitive) == 0 ? "B" : "A";
    if (type == "multiple")
        return key.toUpper() == "AB" ? "AC" : "AB";
    if (type == "truefalse")
        return key.toUpper() == "Y" ? "N" : "Y";
    return key + "错";
}

BankBuilder examBank()
{
    BankBuilder b;
    b.paper.SCNo = 3;
    b.paper.SMNo = 2;
    b.paper.SJNo = 2;
    b.paper.STNo = 2;
    b.paper.ZNo = 2;
    b.paper.SCfs = 2;
    b.paper.SMfs = 3;
    b.paper.SJfs = 1;
    b.paper.STfs = 4;
    b.paper.JSsj = 30;
    b.questions(1, 8).questions(2, 5).questions(3, 6).questions(4, 4);
    return b;
}

struct Scores
{
    int single = 0, multiple = 0, trueFalse = 0, fill = 0;
    int total() const { return single + multiple + trueFalse + fill; }
};

// Sits the paper: every question answered right or wrong by a fixed pattern (question 6 of the
// paper left unanswered), question 2 marked; returns the scores computed from the keys.
Scores sitPaper(Sitter& c, const store::PaperConfig& p)
{
    Scores s;
    const int total = p.SCNo + p.SMNo + p.SJNo + p.STNo;
    for (int n = 1; n <= total; ++n) {
        [&] { QCOMPARE(c.current(), n); }();
        const QString type = c.typeName();
        const bool right = n % 2 == 1;
        if (n != 6) {
            QString given = right ? c.key() : wrongAnswer(type, c.key());
            if (type == "fill" && right)
                given = "  " + given.toUpper() + " "; // case and surrounding spaces do not count
            c.answer(given);
        }
        if (n == 2)
            c.mark();
        if (right && n != 6) {
            if (type == "single")
                s.single += p.SCfs;
            else if (type == "multiple")
                s.multiple += p.SMfs;
            else if (type == "truefalse")
                s.trueFalse += p.SJfs;
            else
                s.fill += p.STfs;
        }
        if (n < total)
            c.next();
    }
    return s;
}

struct ResultRowData
{
    QString no, name, paper, time, ip;
    int total, single, multiple, tf, fill;
};

QList<ResultRowData> readResults(const QString& path)
{
    QList<ResultRowData> rows;
    store::Connection c(path, store::Settings::defaultDbPassword());
    store::Statement st(c,
                        "SELECT 学号,姓名,总分,单选题,多选题,是非题,填空题,试卷号,提交时间,IP地址 "
                        "FROM 成绩 ORDER BY rowid");
    while (st.step())
        rows.append({st.column(0).toString(), st.column(1).toString(), st.column(7).toString(),
                     st.column(8).toString(), st.column(9).toString(), st.column(2).toInt(),
                     st.column(3).toInt(), st.column(4).toInt(), st.column(5).toInt(),
                     st.column(6).toInt()});
    return rows;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

    // One whole exam for a candidate, results written into resultsDir. Returns the scores the
    // test computed itself.
    Scores sitExam(TestHarness& h, const QString& resultsDir, bool byKeyboard = false)
    {
        h.state.settings.resultsDir = resultsDir;
        Sitter c(h);
        c.byKeyboard = byKeyboard;
        c.start();
        c.login("001", "学生甲");
        c.choosePaper("第01套试卷");
        c.startPassword("  kaishi ");
        [&] { QVERIFY(h.windows.find("Frm_Exam")->isVisible()); }();

        c.click("Frm_Exam", "CmdBasic");
        [&] { QVERIFY(h.windows.find("Frm_Basic")->isVisible()); }();
        h.clock.advance(125);
        static_cast<void>(QMetaObject::invokeMethod(h.windows.find("Frm_Basic"), "onTmr2Tick"));
        [&] {
            QCOMPARE(h.windows.find("Frm_Basic")->windowTitle(),
                     QString("001 学生甲    总共时间为：30分钟 现在还剩时：00:30:00"));
        }();
        static_cast<void>(QMetaObject::invokeMethod(h.windows.find("Frm_Basic"), "onTmr2Tick"));
        [&] {
            QCOMPARE(h.windows.find("Frm_Basic")->windowTitle(),
                     QString("001 学生甲    总共时间为：30分钟 现在还剩时：00:27:55"));
        }();

        const Scores s = sitPaper(c, h.state.paperConfig);

        // The answer sheet lists every question; question 2 carries its mark. A double-click
        // on row 2 goes back to that question, where the mark shows again.
        c.click("Frm_Basic", "CmdOver");
        auto* list = h.control<QListWidget>("Frm_Answer", "LstDisp");
        [&] {
            QVERIFY(list);
            QCOMPARE(list->count(), 9);
            QVERIFY(list->item(1)->text().startsWith("    *   02"));
        }();
        doubleClickRow(list, 1);
        [&] {
            QCOMPARE(h.state.CurrentQuestion, 2);
            QVERIFY(h.windows.find("Frm_Basic")->isVisible());
            QVERIFY(h.control<QCheckBox>("Frm_Basic", "ChkMark")->isChecked());
            QVERIFY(!h.windows.isLoaded("Frm_Answer"));
        }();

        // Back to the exam window through the sheet, then end the exam.
        c.click("Frm_Basic", "CmdOver");
        c.click("Frm_Answer", "CmdEsc");
        [&] { QVERIFY(h.windows.find("Frm_Exam")->isVisible()); }();
        h.clock.set(QDateTime(QDate(2026, 6, 1), QTime(9, 41, 7)));
        h.dialogs.queueAnswer(Answer::Yes);
        c.click("Frm_Exam", "CmdEsc");
        [&] {
            // The paper's sitting leaves one of its nine questions without an answer.
            QCOMPARE(h.dialogs.boxes.value(h.dialogs.boxes.size() - 2).text,
                     QString("还有 1 题没有作答。你确定要结束考试吗？"));
            QCOMPARE(h.dialogs.last().text, QString("交卷成功，成绩已保存。"));
            QVERIFY(h.windows.hasEnded());
            QCOMPARE(h.windows.exitCode(), 0);
        }();
        return s;
    }

private slots:
    void examRunRecordsOneRowAndASecondRunAppends()
    {
        TestHarness first(examBank());
        const QString results = first.resultsDir();
        const Scores s = sitExam(first, results);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(s.total() > 0);
        const QString path = store::ResultsFile::pathFor(results, "001", "学生甲");
        QCOMPARE(QFileInfo(path).fileName(), QString("001学生甲.mdb"));
        QList<ResultRowData> rows = readResults(path);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].no, QString("001"));
        QCOMPARE(rows[0].name, QString("学生甲"));
        QCOMPARE(rows[0].single, s.single);
        QCOMPARE(rows[0].multiple, s.multiple);
        QCOMPARE(rows[0].tf, s.trueFalse);
        QCOMPARE(rows[0].fill, s.fill);
        QCOMPARE(rows[0].total, s.total());
        QCOMPARE(rows[0].paper, QString("第1套试卷"));
        QCOMPARE(rows[0].time, QString("2026/06/01 09:41:07"));
        QVERIFY(!rows[0].ip.isEmpty());

        // The same candidate sits again on this machine: both results are kept.
        TestHarness second(examBank());
        const Scores again = sitExam(second, results);
        if (QTest::currentTestFailed())
            return;
        rows = readResults(path);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].total, s.total());
        QCOMPARE(rows[1].total, again.total());
        QCOMPARE(QDir(results).entryList(QDir::Files).size(), 1);

        // The results file is encrypted: the wrong password does not open it.
        QVERIFY_THROWS_EXCEPTION(store::StoreError, store::Connection(path, "000000"));
    }

    // The whole exam by keyboard: Enter on the focused buttons of every window, Space on the
    // options, the access keys of the question window.
    void examSatByKeyboard()
    {
        TestHarness h(examBank());
        const Scores s = sitExam(h, h.resultsDir(), true);
        if (QTest::currentTestFailed())
            return;
        const QList<ResultRowData> rows =
            readResults(store::ResultsFile::pathFor(h.resultsDir(), "001", "学生甲"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].single, s.single);
        QCOMPARE(rows[0].multiple, s.multiple);
        QCOMPARE(rows[0].tf, s.trueFalse);
        QCOMPARE(rows[0].fill, s.fill);
        QCOMPARE(rows[0].total, s.total());
    }

    // A bank that cannot supply the paper fails alike for every paper: after the message the
    // program ends with status 1, in either mode, and leaves no window behind.
    void paperThatCannotBeAssembledEndsTheProgram_data()
    {
        QTest::addColumn<bool>("examMode");
        QTest::newRow("exam mode") << true;
        QTest::newRow("practice mode") << false;
    }
    void paperThatCannotBeAssembledEndsTheProgram()
    {
        QFETCH(bool, examMode);
        BankBuilder b = examBank();
        b.paper.LxKs = examMode;
        b.paper.SMNo = 6; // the bank holds 5 multiple-choice questions
        TestHarness h(b);
        Sitter c(h);
        c.start();
        if (examMode)
            c.login("001", "学生甲");
        c.choosePaper(examMode ? "第01套试卷" : "第01套练习卷");
        if (examMode)
            c.startPassword("kaishi");

        QVERIFY(h.windows.hasEnded());
        QCOMPARE(h.windows.exitCode(), 1);
        const auto& box = h.dialogs.last();
        QCOMPARE(box.text, QString("题库中的多选题不够，无法组卷。\r试卷需要多选题 6 道，"
                                   "题库中只有 5 道。\r请报告老师检查题库。"));
        QCOMPARE(box.title, QString("无法组卷"));
        QCOMPARE(box.icon, platform::Icon::Warning);
        for (const QString& name : h.windows.loadedNames())
            QVERIFY2(!h.windows.find(name)->isVisible(), qPrintable(name));
    }

    void practiceRunShowsScoreAndKeysAndWritesNothing()
    {
        BankBuilder b = examBank();
        b.paper.LxKs = false;
        b.paper.ZFjs = true;
        TestHarness h(b);
        Sitter c(h);
        c.start();
        QVERIFY(!h.windows.find("Frm_Start")->isVisible());
        QVERIFY(h.windows.find("Frm_Index")->isVisible());
        c.choosePaper("第02套练习卷");
        QVERIFY(h.windows.find("Frm_Exam")->isVisible());
        QCOMPARE(h.control<QPushButton>("Frm_Exam", "CmdBasic")->text(), QString("进入练习"));
        c.click("Frm_Exam", "CmdBasic");
        const Scores s = sitPaper(c, h.state.paperConfig);
        if (QTest::currentTestFailed())
            return;

        c.click("Frm_Basic", "CmdOver");
        const store::PaperConfig& p = h.state.paperConfig;
        const int sc = s.single / p.SCfs, sm = s.multiple / p.SMfs, sj = s.trueFalse / p.SJfs,
                  st = s.fill / p.STfs;
        const QString expected =
            QString("单选题一共  3 题，单选题答对 %1题,每题2分    得分是：%2分\r")
                .arg(sc, 2)
                .arg(s.single) +
            QString("多选题一共  2 题，多选题答对 %1题,每题3分    得分是：%2分\r")
                .arg(sm, 2)
                .arg(s.multiple) +
            QString("判断题一共  2 题，判断题答对 %1题,每题1分    得分是：%2分\r")
                .arg(sj, 2)
                .arg(s.trueFalse) +
            QString("填空题一共  2 题，填空题答对 %1题,每题4分    得分是：%2分\r")
                .arg(st, 2)
                .arg(s.fill) +
            QString("您的总的得分是：%1分").arg(s.total());
        QCOMPARE(platform::caption(h.control<QLabel>("Frm_Answer", "LblResult")), expected);

        // Every row ends with its key; the unanswered question 6 has no sign.
        auto* list = h.control<QListWidget>("Frm_Answer", "LstDisp");
        for (int i = 0; i < list->count(); ++i)
            QVERIFY2(list->item(i)->text().endsWith(h.state.AnswerKeys[i]),
                     qPrintable(list->item(i)->text()));
        QVERIFY(list->item(0)->text().contains(QString::fromUtf8(" √")));
        QVERIFY(list->item(1)->text().contains("x  "));
        QCOMPARE(list->item(5)->text(),
                 QString("     ") + "   06" + QString(18, ' ') + h.state.AnswerKeys[5]);

        // With the box ticked, a jump shows the question with its correct answer.
        auto* showKeys = h.control<QCheckBox>("Frm_Answer", "ChkAnswer");
        QVERIFY(showKeys->isVisible());
        showKeys->setChecked(true);
        doubleClickRow(list, 0);
        QVERIFY(h.control<QLabel>("Frm_Basic", "LblKey")->isVisible());

        c.click("Frm_Basic", "CmdOver");
        c.click("Frm_Answer", "CmdEsc");
        QCOMPARE(h.control<QPushButton>("Frm_Exam", "CmdEsc")->text(), QString("结束练习"));
        const int boxes = h.dialogs.boxes.size();
        c.click("Frm_Exam", "CmdEsc");
        QVERIFY(h.windows.hasEnded());
        QCOMPARE(h.dialogs.boxes.size(), boxes); // no confirmation
        QVERIFY(!QDir(h.resultsDir()).exists() ||
                QDir(h.resultsDir()).entryList(QDir::Files).isEmpty());
    }

    void randomPaperDrawsWithoutRepeatsAndMarksTheBank()
    {
        BankBuilder b;
        b.paper.SCNo = 5;
        b.paper.SMNo = 3;
        b.paper.SJNo = 4;
        b.paper.STNo = 2;
        b.paper.ZNo = 2;
        b.questions(1, 9).questions(2, 4).questions(3, 5).questions(4, 3);
        TestHarness h(b);
        {
            // Marks left over from an earlier random paper.
            store::Connection bank(h.state.bankPath(), store::Settings::defaultDbPassword());
            bank.execute("UPDATE subjects SET Choosen=1 WHERE subjectid IN "
                         "('10001','10002','20004','30005','40003')");
        }
        Sitter c(h);
        c.start();
        c.login("002", "学生乙");
        c.choosePaper("随机组卷");
        QCOMPARE(h.state.PaperIndex, 3);
        c.startPassword("kaishi");
        QVERIFY(h.windows.find("Frm_Exam")->isVisible());

        QSet<QString> paper[5];
        QList<qint32> singleAndMultiple;
        for (int i = 0; i < 14; ++i) {
            const qint32 id = h.state.QuestionIds[i];
            const int expectedType = i < 5 ? 1 : i < 8 ? 2 : i < 12 ? 3 : 4;
            QCOMPARE(id / 10000, expectedType);
            QVERIFY(id % 10000 >= 1);
            paper[expectedType].insert(QString::number(id));
            if (expectedType <= 2)
                singleAndMultiple << id;
        }
        QCOMPARE(QSet<qint32>(singleAndMultiple.begin(), singleAndMultiple.end()).size(), 8);

        store::Connection bank(h.state.bankPath(), store::Settings::defaultDbPassword());
        store::Statement st(bank, "SELECT subjectid FROM subjects WHERE Choosen<>0");
        QSet<QString> marked[5];
        while (st.step()) {
            const QString id = st.column(0).toString();
            marked[id.left(1).toInt()].insert(id);
        }
        // Single and multiple choice: exactly the drawn questions; true/false and fill-in: only
        // drawn questions (one drawn twice may have lost its mark). Stale marks are gone.
        QCOMPARE(marked[1], paper[1]);
        QCOMPARE(marked[2], paper[2]);
        QVERIFY(paper[3].contains(marked[3]));
        QVERIFY(paper[4].contains(marked[4]));
        // Each key belongs to its question.
        for (int i = 0; i < 14; ++i) {
            const QString id = QString::number(h.state.QuestionIds[i]);
            QCOMPARE(
                h.state.AnswerKeys[i],
                bank.scalar("SELECT SubjectKey FROM subjects WHERE subjectid=?1", {id}).toString());
        }
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
