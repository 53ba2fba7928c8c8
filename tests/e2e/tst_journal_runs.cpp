// The answer journal through the real windows and real files: a sitting is thrown away with the
// whole program state at some point, a fresh program over the same folders resumes it; ending an
// exam records exactly one row; practice writes no journal.
#include "TestHarness.h"
#include "store/AnswerJournal.h"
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
#include <QTimer>
#include <QtTest>

namespace {

using platform::Answer;

const QString kNo = QStringLiteral("001");
const QString kName = QStringLiteral("学生甲");

// Types text key by key; characters without a key of their own arrive as key events carrying
// their text, as an input method delivers them.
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

// 2 single choice, 1 multiple choice, 1 true/false, 1 fill-in per paper; 6 questions of each
// type in the bank, so the random paper has a choice.
BankBuilder journalBank(bool examMode = true)
{
    BankBuilder b;
    b.paper.LxKs = examMode;
    b.paper.ZNo = 2;
    b.questions(1, 6).questions(2, 6).questions(3, 6).questions(4, 6);
    return b;
}

// One program over a folder: the first run makes the folder, later runs take the same one, as a
// program started again after a crash finds the files the first left.
class Program
{
public:
    explicit Program(const BankBuilder& bank, const QString& folder = {}) : h(bank)
    {
        if (!folder.isEmpty()) {
            h.state.settings.programDir = QDir(folder).filePath(QStringLiteral("program"));
            h.state.settings.resultsDir = QDir(folder).filePath(QStringLiteral("考试结果"));
        }
    }

    // The folder outlives this program.
    QString keepFolder()
    {
        h.dir.setAutoRemove(false);
        return h.dir.path();
    }

    QString resultsPath() const
    {
        return store::ResultsFile::pathFor(h.state.settings.resultsDir, kNo, kName);
    }
    QString journalPath() const { return store::AnswerJournal::pathForResultsFile(resultsPath()); }

    template <class T> T* control(const QString& window, const QString& name) const
    {
        T* found = h.control<T>(window, name);
        if (!found)
            qFatal("no control %s.%s", qPrintable(window), qPrintable(name));
        return found;
    }
    bool visible(const QString& window) const
    {
        const Form* f = h.windows.find(window);
        return f && f->isVisible();
    }
    void click(const QString& window, const QString& name)
    {
        auto* button = control<QAbstractButton>(window, name);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          qobject_cast<QPushButton*>(button) ? button->rect().center()
                                                             : QPoint(8, button->height() / 2));
    }
    // A key on a window's control, as the candidate presses it there.
    void key(const QString& window, const QString& name, Qt::Key key,
             Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(control<QWidget>(window, name), key, modifiers);
    }

    void login()
    {
        h.windows.show(QStringLiteral("Frm_Start"));
        typeInto(control<QLineEdit>("Frm_Start", "Text1"), kNo);
        typeInto(control<QLineEdit>("Frm_Start", "Text2"), kName);
        h.dialogs.queueAnswer(Answer::Yes);
        key("Frm_Start", "Text2", Qt::Key_Return);
    }
    void choosePaper(int listIndex)
    {
        control<QComboBox>("Frm_Index", "CboChoose")->setCurrentIndex(listIndex);
        h.dialogs.queueAnswer(Answer::Yes);
        key("Frm_Index", "CmdEnter", Qt::Key_Return);
    }
    void startPassword()
    {
        typeInto(control<QLineEdit>("Frm_mima", "Text1"), QStringLiteral("kaishi"));
        key("Frm_mima", "Text1", Qt::Key_Return);
    }
    // Login, paper, password and 进入考试: the question window shows question 1.
    void startExam(int paperListIndex = 0)
    {
        login();
        choosePaper(paperListIndex);
        startPassword();
        key("Frm_Exam", "CmdBasic", Qt::Key_Return);
    }
    // The fill-in box writes to the journal half a second after the last key.
    void typeFillIn(const QString& text)
    {
        typeInto(control<QLineEdit>("Frm_Basic", "TCtext"), text);
    }
    void next() { key("Frm_Basic", "CmdNext", Qt::Key_Space); }
    void toSheet() { click("Frm_Basic", "CmdOver"); }

    std::optional<store::JournalState> journal() const
    {
        try {
            return store::AnswerJournal::read(journalPath(), h.state.settings.dbPassword);
        } catch (const store::StoreError&) {
            return std::nullopt;
        }
    }

    QStringList resultRows() const
    {
        QStringList rows;
        if (!QFile::exists(resultsPath()))
            return rows;
        store::Connection db(resultsPath(), h.state.settings.dbPassword);
        store::Statement st(db,
                            QStringLiteral("SELECT 学号, 姓名, 总分, 单选题, 多选题, 是非题, "
                                           "填空题, 试卷号, 提交时间 FROM 成绩 ORDER BY rowid"));
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < 9; ++c)
                cells << st.column(c).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    TestHarness h;
};

// The steps of the sitting that the journal must carry over a crash, in order. Fixed paper 1 takes
// the first questions of each type, with the keys A, B (single choice), AB (multiple choice),
// Y (true/false) and 答案1 (fill-in).
enum Step {
    AnswerFirst,      // question 1: C (wrong), marked
    AnswerSecond,     // question 2: B (right), not left yet
    TickMultiple,     // question 3: A and B ticked (right), marked
    ChooseFalse,      // question 4: 错误 (wrong)
    TypeFillIn,       // question 5: " 答案1" typed (right)
    InAnswerSheet,    // the answer sheet open
    BackInExamWindow, // 退出 to the exam window
    StepCount
};

void sitUpTo(Program& p, int last)
{
    p.startExam();
    for (int step = 0; step <= last; ++step) {
        switch (step) {
        case AnswerFirst:
            p.click("Frm_Basic", "OptA_2");
            p.key("Frm_Basic", "ChkMark", Qt::Key_Space);
            break;
        case AnswerSecond:
            p.next();
            p.click("Frm_Basic", "OptA_1");
            break;
        case TickMultiple:
            p.next();
            p.key("Frm_Basic", "ChkA_0", Qt::Key_Space);
            p.key("Frm_Basic", "ChkA_1", Qt::Key_Space);
            p.key("Frm_Basic", "ChkMark", Qt::Key_Space);
            break;
        case ChooseFalse:
            p.next();
            p.click("Frm_Basic", "OptJA_1");
            break;
        case TypeFillIn:
            p.next();
            p.typeFillIn(QStringLiteral(" 答案1"));
            QTest::qWait(700);
            break;
        case InAnswerSheet:
            p.toSheet();
            break;
        case BackInExamWindow:
            p.click("Frm_Answer", "CmdEsc");
            break;
        }
    }
}

} // namespace

class TestJournalRuns : public QObject
{
    Q_OBJECT

private slots:
    void answersAndMarksComeBackAfterTheProgramIsGone_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("question");     // shown after resuming
        QTest::addColumn<QList<int>>("masks"); // ChoiceMasks of questions 1 to 4
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("scores"); // 总分|单选题|多选题|是非题|填空题 after ending
        const QStringList one = {"  *", "   ", "   ", "   ", "   "};
        const QStringList two = {"  *", "   ", "  *", "   ", "   "};
        const QList<int> all = {4, 2, 3, 2};
        QTest::newRow("single choice on screen")
            << int(AnswerSecond) << 2 << QList<int>{4, 2, 0, 0} << "" << one << 2 << "2|2|0|0|0";
        QTest::newRow("ticks and mark on screen")
            << int(TickMultiple) << 3 << QList<int>{4, 2, 3, 0} << "" << two << 3 << "5|2|3|0|0";
        QTest::newRow("true/false on screen")
            << int(ChooseFalse) << 4 << all << "" << two << 4 << "5|2|3|0|0";
        QTest::newRow("fill-in typed")
            << int(TypeFillIn) << 5 << all << " 答案1" << two << 5 << "7|2|3|0|2";
        QTest::newRow("in the answer sheet")
            << int(InAnswerSheet) << 5 << all << " 答案1" << two << 5 << "7|2|3|0|2";
        QTest::newRow("in the exam window")
            << int(BackInExamWindow) << 5 << all << " 答案1" << two << 5 << "7|2|3|0|2";
    }
    void answersAndMarksComeBackAfterTheProgramIsGone()
    {
        QFETCH(int, last);
        QFETCH(int, question);
        QFETCH(QList<int>, masks);
        QFETCH(QString, fill);
        QFETCH(QStringList, marks);
        QFETCH(int, answered);
        QFETCH(QString, scores);

        auto first = std::make_unique<Program>(journalBank());
        const QString folder = first->keepFolder();
        first->h.clock.set(QDateTime(QDate(2026, 6, 1), QTime(9, 0, 0)));
        sitUpTo(*first, last);
        if (QTest::currentTestFailed())
            return;
        first.reset();

        Program again(journalBank(), folder);
        again.h.clock.set(QDateTime(QDate(2026, 6, 1), QTime(9, 20, 0)));
        again.h.dialogs.queueAnswer(Answer::Yes); // the number and name are right
        again.h.dialogs.queueAnswer(Answer::Yes); // continue the sitting
        again.login();
        const auto& box = again.h.dialogs.boxes.last();
        QCOMPARE(box.title, QStringLiteral("继续考试"));
        QCOMPARE(box.text, QStringLiteral("你有一场没有完成的考试：第1套试卷，已经答了 %1 题"
                                          "（共 5 题）。\r要继续这场考试吗？")
                               .arg(answered));
        // The paper selection is skipped; the proctor's start password is still asked.
        QVERIFY(again.visible("Frm_mima"));
        QVERIFY(!again.h.windows.isLoaded("Frm_Index"));
        again.startPassword();
        QVERIFY(again.visible("Frm_Exam"));
        QCOMPARE(again.control<QPushButton>("Frm_Exam", "CmdBasic")->text(),
                 QStringLiteral("继续考试"));
        QCOMPARE(again.control<QLabel>("Frm_Exam", "Label3")->text(), QString());
        // The clock goes on from the first start: 20 minutes of 90 are gone.
        invokeSlot(again.h.windows.find("Frm_Exam"), "onTmr1Tick");
        QCOMPARE(again.h.windows.find("Frm_Exam")->windowTitle(),
                 QStringLiteral("001 学生甲   总共时间为：90分钟 现在还剩时：01:10:00"));

        again.key("Frm_Exam", "CmdBasic", Qt::Key_Return);
        QVERIFY(again.visible("Frm_Basic"));
        const store::SharedState& s = again.h.state;
        QCOMPARE(s.CurrentQuestion, question);
        QCOMPARE(again.control<QLabel>("Frm_Basic", "LblSubject")->text().left(4),
                 QStringLiteral("第%1题：").arg(question));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(int(s.ChoiceMasks[i]), masks[i]);
        QCOMPARE(s.FillAnswers[4], fill);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s.MarkFlags[i], marks[i]);
        QCOMPARE(again.control<QCheckBox>("Frm_Basic", "ChkMark")->isChecked(),
                 marks[question - 1] == QStringLiteral("  *"));
        // The controls of the question on screen show its answer.
        switch (question) {
        case 2:
            QVERIFY(again.control<QRadioButton>("Frm_Basic", "OptA_1")->isChecked());
            break;
        case 3:
            QVERIFY(again.control<QCheckBox>("Frm_Basic", "ChkA_0")->isChecked());
            QVERIFY(again.control<QCheckBox>("Frm_Basic", "ChkA_1")->isChecked());
            QVERIFY(!again.control<QCheckBox>("Frm_Basic", "ChkA_2")->isChecked());
            QVERIFY(again.control<QCheckBox>("Frm_Basic", "ChkA_0")->isVisible());
            break;
        case 4:
            QVERIFY(again.control<QRadioButton>("Frm_Basic", "OptJA_1")->isChecked());
            QVERIFY(again.control<QRadioButton>("Frm_Basic", "OptJA_1")->isVisible());
            break;
        case 5:
            QCOMPARE(again.control<QLineEdit>("Frm_Basic", "TCtext")->text(), fill);
            QVERIFY(again.control<QLineEdit>("Frm_Basic", "TCtext")->isVisible());
            break;
        }

        // Ending the exam records the answers given before and after the crash, once.
        again.toSheet();
        again.click("Frm_Answer", "CmdEsc");
        again.h.clock.set(QDateTime(QDate(2026, 6, 1), QTime(9, 41, 7)));
        again.h.dialogs.queueAnswer(Answer::Yes);
        again.click("Frm_Exam", "CmdEsc");
        QVERIFY(again.h.windows.hasEnded());
        QCOMPARE(
            again.resultRows(),
            QStringList{QStringLiteral("001|学生甲|%1|第1套试卷|2026/06/01 09:41:07").arg(scores)});
        QVERIFY(!QFile::exists(again.journalPath()));
        QDir(folder).removeRecursively();
    }

    void resumedRandomPaperIsTheSamePaper()
    {
        auto first = std::make_unique<Program>(journalBank());
        const QString folder = first->keepFolder();
        first->startExam(2); // 随机组卷
        first->click("Frm_Basic", "OptA_3");
        const auto ids = first->h.state.QuestionIds;
        const auto keys = first->h.state.AnswerKeys;
        first.reset();

        Program again(journalBank(), folder);
        const QString bank = again.h.state.settings.programDir + QStringLiteral("/vexa.mdb");
        const auto choosen = [&] {
            store::Connection db(bank, again.h.state.settings.dbPassword);
            store::Statement st(db, QStringLiteral("SELECT group_concat(subjectid) FROM subjects "
                                                   "WHERE Choosen <> 0"));
            return st.step() ? st.column(0).toString() : QString();
        };
        const QString drawn = choosen();
        again.h.dialogs.queueAnswer(Answer::Yes);
        again.h.dialogs.queueAnswer(Answer::Yes);
        again.login();
        QVERIFY(again.h.dialogs.boxes.last().text.contains(QStringLiteral("随机组卷")));
        again.startPassword();
        QCOMPARE(again.h.state.QuestionIds, ids);
        QCOMPARE(again.h.state.AnswerKeys, keys);
        QCOMPARE(again.h.state.PaperIndex, 3);
        QCOMPARE(choosen(), drawn); // no new draw marks the bank
        QCOMPARE(again.control<QPushButton>("Frm_Exam", "CmdBasic")->text(),
                 QStringLiteral("继续考试"));
        QDir(folder).removeRecursively();
    }

    // No: the start window again with empty boxes; the journal stays as it was.
    void declinedResumeLeavesTheJournal()
    {
        auto first = std::make_unique<Program>(journalBank());
        const QString folder = first->keepFolder();
        first->startExam();
        first->click("Frm_Basic", "OptA_0");
        first.reset();

        Program again(journalBank(), folder);
        QFile file(again.journalPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        again.h.dialogs.queueAnswer(Answer::Yes);
        again.h.dialogs.queueAnswer(Answer::No);
        again.login();
        QVERIFY(again.visible("Frm_Start"));
        QCOMPARE(again.control<QLineEdit>("Frm_Start", "Text1")->text(), QString());
        QCOMPARE(again.control<QLineEdit>("Frm_Start", "Text2")->text(), QString());
        QVERIFY(!again.h.windows.isLoaded("Frm_Index"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(again.journal()->questions[0].choiceMask, quint8(1));
        QDir(folder).removeRecursively();
    }

    // A journal left while the result was being recorded is completed at the next login with
    // that number and name, without asking: the row is written unless the file holds it.
    void submittingJournalIsCompletedOnce_data()
    {
        QTest::addColumn<bool>("rowWritten");
        QTest::newRow("killed before the row was written") << false;
        QTest::newRow("killed after the row was written") << true;
    }
    void submittingJournalIsCompletedOnce()
    {
        QFETCH(bool, rowWritten);
        Program p(journalBank());
        p.startExam();
        p.click("Frm_Basic", "OptA_1");
        p.toSheet();
        p.click("Frm_Answer", "CmdEsc");
        // The journal as recording leaves it: the row noted, perhaps written, not yet removed.
        store::JournalState state = *p.journal();
        store::ResultRow row;
        row.studentNo = kNo;
        row.studentName = kName;
        row.single = 2;
        row.total = 2;
        row.paper = QStringLiteral("第1套试卷");
        row.submitted = QStringLiteral("2026/06/01 09:41:07");
        row.ipAddress = QStringLiteral("10.0.0.7");
        state.submission = row;
        const QString folder = p.keepFolder();
        {
            store::AnswerJournal left(p.journalPath(), p.h.state.settings.dbPassword);
            QVERIFY(left.begin(state));
        }
        if (rowWritten)
            QVERIFY(store::RecordResult(row, p.h.state.settings));

        Program again(journalBank(), folder);
        again.h.dialogs.queueAnswer(Answer::Yes);
        again.login();
        QCOMPARE(again.h.dialogs.boxes.last().text,
                 QStringLiteral("你上次结束考试时的成绩已经保存到成绩文件“%1”。")
                     .arg(QDir::toNativeSeparators(again.resultsPath())));
        QCOMPARE(again.resultRows(),
                 QStringList{"001|学生甲|2|2|0|0|0|第1套试卷|2026/06/01 09:41:07"});
        QVERIFY(!QFile::exists(again.journalPath()));
        QVERIFY(again.visible("Frm_Start"));
        QCOMPARE(again.control<QLineEdit>("Frm_Start", "Text1")->text(), QString());
        QDir(folder).removeRecursively();
    }

    // The journal's name is taken by a folder: one message naming the file, the exam goes on,
    // and the results file is still the record.
    void blockedJournalTellsOnceAndTheExamGoesOn()
    {
        Program p(journalBank());
        QVERIFY(QDir().mkpath(p.journalPath()));
        p.startExam();
        const auto messages = [&] {
            int n = 0;
            for (const auto& b : p.h.dialogs.boxes)
                n += b.text.contains(QDir::toNativeSeparators(p.journalPath())) ? 1 : 0;
            return n;
        };
        QCOMPARE(messages(), 1);
        QCOMPARE(p.h.dialogs.boxes.last().title, QStringLiteral("答题记录无法写入"));
        QVERIFY(p.h.dialogs.boxes.last().text.startsWith(
            QStringLiteral("答题记录没有写入文件“%1”。")
                .arg(QDir::toNativeSeparators(p.journalPath()))));
        QVERIFY(p.visible("Frm_Basic"));
        p.click("Frm_Basic", "OptA_1");
        p.next();
        p.click("Frm_Basic", "OptA_1");
        QCOMPARE(messages(), 1);
        p.toSheet();
        p.click("Frm_Answer", "CmdEsc");
        p.h.dialogs.queueAnswer(Answer::Yes);
        p.click("Frm_Exam", "CmdEsc");
        QVERIFY(p.h.windows.hasEnded());
        QCOMPARE(p.resultRows().size(), 1);
        QVERIFY(p.resultRows()[0].startsWith(QStringLiteral("001|学生甲|2|2|0|0|0|第1套试卷|")));
    }

    // A results file that cannot be written keeps the exam open; the journal is answering again,
    // so a crash now resumes instead of recording the unsaved row.
    void failedRecordingLeavesTheJournalAnswering()
    {
        Program p(journalBank());
        QVERIFY(QDir().mkpath(p.resultsPath())); // a folder in the results file's place
        p.startExam();
        p.click("Frm_Basic", "OptA_1");
        p.toSheet();
        p.click("Frm_Answer", "CmdEsc");
        p.h.dialogs.queueAnswer(Answer::Yes);
        p.click("Frm_Exam", "CmdEsc");
        QVERIFY(!p.h.windows.hasEnded());
        QCOMPARE(p.h.dialogs.boxes.last().title, QStringLiteral("成绩没有保存"));
        QVERIFY(p.journal() && !p.journal()->submitting());

        QVERIFY(QDir(p.resultsPath()).removeRecursively());
        p.h.dialogs.queueAnswer(Answer::Yes);
        p.click("Frm_Exam", "CmdEsc");
        QVERIFY(p.h.windows.hasEnded());
        QCOMPARE(p.resultRows().size(), 1);
        QVERIFY(!QFile::exists(p.journalPath()));
    }

    void practiceWritesNoJournal()
    {
        Program p(journalBank(false));
        p.h.windows.show(QStringLiteral("Frm_Start"));
        p.choosePaper(0);
        p.key("Frm_Exam", "CmdBasic", Qt::Key_Return);
        p.click("Frm_Basic", "OptA_1");
        p.next();
        p.key("Frm_Basic", "ChkMark", Qt::Key_Space);
        QTest::qWait(100);
        const QDir results(p.h.state.settings.resultsDir);
        QVERIFY(!results.exists() ||
                results.entryList({QStringLiteral("*.journal*")}, QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestJournalRuns)
#include "tst_journal_runs.moc"
