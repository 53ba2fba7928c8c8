// The question editor and a bank that other programs change, keys that the grid and the find
// window must not spoil, and texts longer than a line box holds by default. The bank file is read
// back whole through a second connection after every step.
#include "AdminFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

using platform::Answer;

namespace {

const QString kChanged = QStringLiteral("题库已被其他程序修改，已重新读取。");

// The whole subjects table: every field of every question by id.
using Table = QMap<QString, QStringList>;

Table storedTable(const TestHarness& h)
{
    store::Connection c(h.state.bankPath(), h.state.settings.dbPassword);
    store::Statement st(c, "SELECT subjectid, Section, Content, SubjectKey, selectA, selectB, "
                           "selectC, selectD, selectE FROM subjects ORDER BY subjectid");
    Table table;
    while (st.step()) {
        QStringList fields;
        for (int i = 1; i < 9; ++i)
            fields << (st.column(i).isNull() ? QStringLiteral("<NULL>") : st.column(i).toString());
        table.insert(st.column(0).toString(), fields);
    }
    return table;
}

// Runs the real bank tool on the program folder.
void runBankTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(ORLIVANE_BANK_TOOL), arguments);
    QVERIFY(tool.waitForStarted());
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
}

// Appends two questions of each of the first three types with the bank tool, as a teacher's
// import while the editor is open.
void importFromOutside(TestHarness& h)
{
    const QString csv = h.dir.filePath("more.csv");
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("题型,章节,题目,答案,A,B,C,D,E\n"
               "单选,第9章,外来单选1,B,a,b,c,d,\n"
               "单选,第9章,外来单选2,C,a,b,c,d,\n"
               "多选,第9章,外来多选1,AB,a,b,c,d,e\n"
               "多选,第9章,外来多选2,CE,a,b,c,d,e\n"
               "判断,第9章,外来判断1,Y,,,,,\n"
               "判断,第9章,外来判断2,N,,,,,\n");
    file.close();
    runBankTool({"questions", "import", h.programDir(), csv});
}

// The table with the questions of a type from one sequence number on moved down by one place,
// as deleting the question before them leaves it.
Table withDeleted(Table table, int type, int sequence, int count)
{
    table.remove(QStringLiteral("%1%2").arg(type).arg(sequence, 4, 10, QChar('0')));
    for (int s = sequence + 1; s <= count; ++s) {
        const QString from = QStringLiteral("%1%2").arg(type).arg(s, 4, 10, QChar('0'));
        const QString to = QStringLiteral("%1%2").arg(type).arg(s - 1, 4, 10, QChar('0'));
        table.insert(to, table.take(from));
    }
    return table;
}

struct Editor
{
    // The bank is changed with `sql` before the program opens it.
    explicit Editor(const BankBuilder& bank = adminBank(), const QString& sql = {}) : h(bank), a(h)
    {
        if (!sql.isEmpty())
            a.alterBank(sql);
        a.start();
        a.loginAs("admin", "secret");
        a.click("Frm_Edit", "CmdModify");
        h.dialogs.clear();
    }
    QTabWidget* tabs() { return h.control<QTabWidget>("Frm_Edit", "SST1"); }
    // Types a text over a cell as a teacher does: click, Enter, select all, type, Enter.
    void edit(int row, int col, const QString& text)
    {
        a.clickCell(row, col);
        QTest::keyClick(a.grid(), Qt::Key_Return);
        QVERIFY(a.cellEditor()->isVisible());
        a.cellEditor()->selectAll();
        a.cellEditor()->insert(text); // typed as an input method commits it
        QTest::keyClick(a.cellEditor(), Qt::Key_Return);
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto& b : h.dialogs.boxes)
            texts << b.text;
        return texts;
    }
    TestHarness h;
    Admin a;
};

} // namespace

class TestBankChanges : public QObject
{
    Q_OBJECT

private slots:
    // Another program adds questions while the editor is open. The next edit, delete or add is
    // refused with the message, stores nothing and shows the bank as it is now; done again, it
    // reaches exactly the question on screen.
    void outsideImportThenChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
        QTest::newRow("add") << "add";
    }
    void outsideImportThenChange()
    {
        QFETCH(QString, change);
        Editor e;
        e.tabs()->setCurrentIndex(change == "add" ? 2 : 0);
        importFromOutside(e.h);
        const Table imported = storedTable(e.h);
        QCOMPARE(imported.size(), 12 + 7 + 10 + 3 + 6);

        const auto act = [&] {
            if (change == "edit") {
                e.edit(3, 2, "改过的第三题");
            } else if (change == "delete") {
                e.a.dragRows(5, 5);
                e.h.dialogs.queueAnswer(Answer::Yes);
                e.a.click("Frm_Edit", "CmdDel");
            } else {
                e.a.click("Frm_Edit", "CmdAdd");
            }
        };
        act();
        QVERIFY2(e.boxTexts().join('|').contains(kChanged), qPrintable(e.boxTexts().join('|')));
        QCOMPARE(storedTable(e.h), imported);
        // The counts and the grid are those of the bank as it is now.
        QCOMPARE(e.h.state.SCCount, 14);
        QCOMPARE(e.h.state.SMCount, 9);
        QCOMPARE(int(e.h.state.SJCount), 12);
        QCOMPARE(e.a.editor()->gridRows(), change == "add" ? 13 : 15);
        const int type = change == "add" ? 3 : 1;
        const int rows = e.a.editor()->gridRows();
        for (int r = 1; r < rows; ++r)
            QCOMPARE(e.a.cell(r, 0), QString::number(r));
        QCOMPARE(e.a.cell(rows - 1, 2), type == 1 ? QString("外来单选2") : QString("外来判断2"));

        e.h.dialogs.clear();
        act();
        QVERIFY2(!e.boxTexts().join('|').contains(kChanged), qPrintable(e.boxTexts().join('|')));
        Table expected = imported;
        if (change == "edit") {
            expected["10003"][1] = "改过的第三题";
        } else if (change == "delete") {
            expected = withDeleted(imported, 1, 5, 14);
            QCOMPARE(e.h.state.SCCount, 13);
        } else {
            expected.insert(
                "30013", {"第章", " ", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>"});
            QCOMPARE(int(e.h.state.SJCount), 13);
        }
        QCOMPARE(storedTable(e.h), expected);
    }

    // Questions replaced wholesale by another program are noticed when the editor becomes
    // active again: the grid is read afresh before anything else happens.
    void outsideReplaceNoticedOnActivation()
    {
        Editor e;
        e.a.trigger("MnuQuery");
        e.a.activate("Frm_Setting");
        {
            store::Connection other(e.h.state.bankPath(), e.h.state.settings.dbPassword);
            other.execute("DELETE FROM subjects WHERE subjectid > '10003' AND subjectid < '2'");
        }
        e.h.dialogs.clear();
        e.a.activate("Frm_Edit");
        QCOMPARE(e.boxTexts(), QStringList{kChanged});
        QCOMPARE(e.h.state.SCCount, 3);
        QCOMPARE(e.a.editor()->gridRows(), 4);
        QCOMPARE(e.a.cell(3, 2), QString("题目1-3"));
    }

    // A key the grading can never match, or an option emptied under the key that names it, is
    // refused with the reason and the question; nothing is stored. What the check accepts is.
    void keyEditsAreChecked_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: stored
        QTest::newRow("single, a word") << 0 << 3 << 3 << "EDITED"
                                        << "题号 10003：单选题的答案";
        QTest::newRow("single, letter") << 0 << 3 << 3 << "D"
                                        << "";
        QTest::newRow("single, option named by the key emptied")
            << 0 << 3 << 6 << ""
            << "题号 10003：答案“C”中的选项 C 没有内容";
        QTest::newRow("single, other option emptied") << 0 << 3 << 7 << ""
                                                      << "";
        QTest::newRow("multiple, unsorted") << 1 << 1 << 3 << "BA"
                                            << "答案“BA”应写作“AB”";
        QTest::newRow("multiple, sorted") << 1 << 1 << 3 << "ABE"
                                          << "";
        QTest::newRow("true/false, T") << 2 << 2 << 3 << "T"
                                       << "应写作“Y”";
        QTest::newRow("true/false, word") << 2 << 2 << 3 << "no"
                                          << "判断题的答案";
        QTest::newRow("true/false, Y") << 2 << 2 << 3 << "Y"
                                       << "";
    }
    void keyEditsAreChecked()
    {
        QFETCH(int, tab);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        Editor e;
        e.tabs()->setCurrentIndex(tab);
        const Table before = storedTable(e.h);
        const QString id = QStringLiteral("%1%2").arg(tab + 1).arg(row, 4, 10, QChar('0'));
        e.edit(row, col, text);
        if (refusal.isEmpty()) {
            QCOMPARE(e.h.dialogs.boxes.size(), 0);
            Table expected = before;
            expected[id][col - 1] = text;
            QCOMPARE(storedTable(e.h), expected);
        } else {
            QCOMPARE(e.h.dialogs.boxes.size(), 1);
            QVERIFY2(e.h.dialogs.last().text.contains(refusal),
                     qPrintable(e.h.dialogs.last().text));
            QCOMPARE(storedTable(e.h), before);
            QCOMPARE(e.a.cell(row, col), before[id][col - 1]);
        }
    }

    // A text longer than a line box holds by default survives opening its cell; a text longer
    // than a field may hold is refused.
    void longTextSurvivesTheCell()
    {
        const QString longText = QString(40001, QChar(u'长'));
        Editor e(adminBank(),
                 QStringLiteral("UPDATE subjects SET Content='%1' WHERE subjectid='10002'")
                     .arg(longText));
        QCOMPARE(e.a.cell(2, 2).size(), 40001);

        // Opened, nothing typed, and left by a click elsewhere.
        e.a.clickCell(2, 2);
        QTest::keyClick(e.a.grid(), Qt::Key_Return);
        QCOMPARE(e.a.cellEditor()->text().size(), 40001);
        e.a.clickCell(4, 2);
        QVERIFY(!e.a.cellEditor()->isVisible());
        QCOMPARE(e.a.stored("10002", "Content").toString(), longText);
        QCOMPARE(e.a.field("Txt2_0")->text(), QString("题目1-4"));

        // One character more is too many for a field.
        e.a.clickCell(2, 2);
        QCOMPARE(e.a.field("Txt2_0")->text().size(), 40001);
        QTest::keyClick(e.a.grid(), 'x');
        QTest::keyClick(e.a.cellEditor(), Qt::Key_Return);
        QCOMPARE(e.h.dialogs.boxes.size(), 1);
        QVERIFY(e.h.dialogs.last().text.contains("最多 32767 个字符"));
        QCOMPARE(e.a.stored("10002", "Content").toString(), longText);
    }

    // Replace-all leaves the keys alone unless "包括答案列" is ticked; then keys that come out
    // wrong refuse the whole change, naming the first question.
    void replaceAllSparesTheKeys()
    {
        Editor e;
        e.a.trigger("MnuQuery");
        e.a.activate("Frm_Setting");
        const auto c = [&](const char* name) { return e.h.control<QWidget>("Frm_Setting", name); };
        static_cast<QRadioButton*>(c("OptS_2"))->setChecked(true);
        e.a.click("Frm_Setting", "CmdReplace1");
        static_cast<QLineEdit*>(c("TxtQuery"))->setText("n");
        static_cast<QLineEdit*>(c("TxtReplace"))->setText("no");
        auto* keys = static_cast<QCheckBox*>(c("ChkKeyColumn"));
        QVERIFY(keys->isVisible());
        QVERIFY(!keys->isChecked());
        const Table before = storedTable(e.h);
        e.h.dialogs.clear();

        e.a.click("Frm_Setting", "CmdReplace3");
        QCOMPARE(e.h.dialogs.last().text, QString("没找到相关内容！"));
        QCOMPARE(storedTable(e.h), before);

        keys->setChecked(true);
        e.a.click("Frm_Setting", "CmdReplace3");
        QVERIFY2(e.h.dialogs.last().text.contains("题号 30002：判断题的答案"),
                 qPrintable(e.h.dialogs.last().text));
        QCOMPARE(storedTable(e.h), before);

        // The whole word "C" stands in single-choice keys only ("选项C3" goes on with a digit):
        // with the key column, keys that come out right are stored.
        static_cast<QRadioButton*>(c("OptS_0"))->setChecked(true);
        static_cast<QLineEdit*>(c("TxtQuery"))->setText("C");
        static_cast<QLineEdit*>(c("TxtReplace"))->setText("D");
        e.h.control<QCheckBox>("Frm_Setting", "ChkQuery1")->setChecked(true);
        keys->setChecked(false);
        e.h.dialogs.clear();
        e.a.click("Frm_Setting", "CmdReplace3");
        QCOMPARE(e.h.dialogs.last().text, QString("没找到相关内容！"));
        QCOMPARE(storedTable(e.h), before);
        keys->setChecked(true);
        e.a.click("Frm_Setting", "CmdReplace3");
        QCOMPARE(e.h.dialogs.last().text, QString("全部替换完毕，共替换 3 处。"));
        Table expected = before;
        for (const char* id : {"10003", "10007", "10011"})
            expected[id][2] = "D";
        QCOMPARE(storedTable(e.h), expected);
    }

    // An empty replacement that empties an option its key names is refused.
    void replaceEmptyingAKeyOptionIsRefused()
    {
        Editor e;
        e.a.trigger("MnuQuery");
        e.a.activate("Frm_Setting");
        e.a.click("Frm_Setting", "CmdReplace1");
        e.h.control<QLineEdit>("Frm_Setting", "TxtQuery")->setText("选项A1");
        e.h.control<QLineEdit>("Frm_Setting", "TxtReplace")->setText("");
        e.h.control<QCheckBox>("Frm_Setting", "ChkQuery1")->setChecked(true);
        const Table before = storedTable(e.h);
        e.h.dialogs.clear();
        e.a.click("Frm_Setting", "CmdReplace3");
        QVERIFY2(e.h.dialogs.last().text.contains("题号 10001：答案“A”中的选项 A 没有内容"),
                 qPrintable(e.h.dialogs.last().text));
        QCOMPARE(storedTable(e.h), before);
    }

    // The find window switches to the tab of its scope; the editor, activated again, stays on
    // it, and an edit of the found cell lands on the found question.
    void searchScopeThenEditLandsOnTheFoundQuestion()
    {
        Editor e(adminBank(), "UPDATE subjects SET Content='找Qz这题' WHERE subjectid='20003'");
        const Table before = storedTable(e.h);

        e.a.trigger("MnuQuery");
        e.a.activate("Frm_Setting");
        e.h.control<QRadioButton>("Frm_Setting", "OptS_1")->setChecked(true);
        e.h.control<QLineEdit>("Frm_Setting", "TxtQuery")->setText("Qz");
        e.h.dialogs.clear();
        e.a.click("Frm_Setting", "CmdFind");
        QCOMPARE(e.h.dialogs.boxes.size(), 0);
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.a.currentRow(), 3);
        QCOMPARE(e.a.currentCol(), 2);

        e.a.activate("Frm_Edit");
        QCOMPARE(e.tabs()->currentIndex(), 1);
        e.a.doubleClickCell(3, 2);
        QVERIFY(e.a.cellEditor()->isVisible());
        QTest::keyClick(e.a.cellEditor(), Qt::Key_End);
        QTest::keyClicks(e.a.cellEditor(), "!");
        QTest::keyClick(e.a.cellEditor(), Qt::Key_Return);

        Table expected = before;
        expected["20003"][1] = "找Qz这题!";
        QCOMPARE(storedTable(e.h), expected);
    }

    // A Shift+click on the numbers extends the block from the row clicked before; the block is
    // deleted as one dragged.
    void shiftClickBlockDeletes()
    {
        Editor e;
        QWidget* numbers = e.a.grid()->verticalHeader()->viewport();
        const auto at = [&](int row) {
            QHeaderView* header = e.a.grid()->verticalHeader();
            return QPoint(numbers->width() / 2, header->sectionViewportPosition(row - 1) +
                                                    header->sectionSize(row - 1) / 2);
        };
        e.a.dragRows(2, 2);
        QTest::mousePress(numbers, Qt::LeftButton, Qt::ShiftModifier, at(4));
        QTest::mouseRelease(numbers, Qt::LeftButton, Qt::ShiftModifier, at(4));
        const Table before = storedTable(e.h);
        e.h.dialogs.queueAnswer(Answer::Yes);
        e.a.click("Frm_Edit", "CmdDel");
        QVERIFY2(e.h.dialogs.last().text.startsWith("您正准备删除3条记录"),
                 qPrintable(e.h.dialogs.last().text));
        Table expected =
            withDeleted(withDeleted(withDeleted(before, 1, 2, 12), 1, 2, 11), 1, 2, 10);
        QCOMPARE(storedTable(e.h), expected);
    }

    // The open cell editor follows its cell when the grid scrolls, and stores its text once the
    // cell scrolls out of sight.
    void cellEditorFollowsScrolling()
    {
        BankBuilder bank = adminBank();
        bank.rows.clear();
        bank.questions(1, 300).questions(2, 7).questions(3, 10).questions(4, 3);
        Editor e(bank);
        e.a.clickCell(5, 2);
        QTest::keyClick(e.a.grid(), 'w');
        QVERIFY(e.a.cellEditor()->isVisible());
        QScrollBar* bar = e.a.grid()->verticalScrollBar();
        bar->setValue(bar->value() + 2);
        QVERIFY(e.a.cellEditor()->isVisible());
        const QRect cell = e.a.grid()->visualRect(e.a.grid()->model()->index(4, 1));
        QWidget* window = e.h.windows.find("Frm_Edit");
        QCOMPARE(e.a.cellEditor()->pos(), e.a.grid()->viewport()->mapTo(window, cell.topLeft()));
        bar->setValue(bar->value() + 10);
        QVERIFY(!e.a.cellEditor()->isVisible());
        QCOMPARE(e.a.stored("10005", "Content"), QVariant("w题目1-5"));
    }
};

QTEST_MAIN(TestBankChanges)
#include "tst_bank_changes.moc"
