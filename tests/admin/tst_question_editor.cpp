// The question-bank editor, reached through the administrator login as the program reaches it.
#include "AdminFixture.h"
#include "platform/ScreenText.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Confirmation text expected when three whole rows are deleted; a carriage return, QChar(13),
// separates the warning from the question. It is shared by the dragged-upwards delete and the
// declined delete, which both select three rows.
const QString kDeleteThree = QString("您正准备删除3条记录。如果单击“是“，将无法撤消删除操作。") +
                             QChar(13) + "确实要删除这些记录吗？";

} // namespace

// Each private slot is one test, and each builds its own Session, so no bank or window state
// carries from one test to the next.
class TestQuestionEditor : public QObject
{
    Q_OBJECT

    // An editor opened by an account of the given level, in the modify state when asked.
    struct Session
    {
        // `sql` changes the bank further before the program opens it.
        explicit Session(const QString& account = "admin", const QString& pwd = "secret",
                         bool modify = false, const BankBuilder& bank = adminBank(),
                         const QString& sql = {})
            : h(bank), a(h)
        {
            // Every session first clears the key and option C of question 10002, before any
            // caller's `sql`; the empty cells at grid row 2 in the cell test depend on this.
            a.alterBank(
                "UPDATE subjects SET SubjectKey=NULL, selectC=NULL WHERE subjectid='10002'");
            // Extra changes run after the common one and before start(), so the program sees the
            // altered bank when it first opens it.
            if (!sql.isEmpty())
                a.alterBank(sql);
            // The bank must be altered before start(), and login must follow start(); the editor
            // window is only looked up after login.
            a.start();
            a.loginAs(account, pwd);
            // Without this click the editor stays in the browse state, where no key or click opens
            // a cell editor.
            if (modify)
                a.click("Frm_Edit", "CmdModify");
        }
        // h must be declared before a, because members are built in declaration order and a is
        // constructed from h.
        TestHarness h;
        Admin a;
        QTabWidget* tabs() { return h.control<QTabWidget>("Frm_Edit", "SST1"); }
        // Label whose text shows the browse or modify state.
        QLabel* state() { return h.control<QLabel>("Frm_Edit", "LblState"); }
    };

private slots:
    // On opening, the single-choice tab is current, the grid is in the browse state, and the
    // current cell is row 1, column 1.
    void windowShowsSingleChoiceFirst()
    {
        Session s;
        QWidget* w = s.h.windows.find("Frm_Edit");
        QCOMPARE(w->windowTitle(), QString("Orlivane考试题库编辑"));
        QCOMPARE(s.tabs()->count(), 3);
        QCOMPARE(s.tabs()->tabText(0), QString("单选题编辑"));
        QCOMPARE(s.tabs()->tabText(1), QString("多选题编辑"));
        QCOMPARE(s.tabs()->tabText(2), QString("判断题编辑"));
        QCOMPARE(s.a.editor()->currentTypeTab(), 0);
        // 13 rows are the header row plus the 12 single-choice questions of adminBank().
        QCOMPARE(s.a.editor()->gridRows(), 13);
        // Number, section, content, key and options A to D give 8 columns.
        QCOMPARE(s.a.editor()->gridCols(), 8);
        QCOMPARE(s.state()->text(), QString("题库浏览中……"));
        // Txt1_0 shows the current row number and Txt2_0 the text of the current cell (1, 1), the
        // section.
        QCOMPARE(s.a.field("Txt1_0")->text(), QString("1"));
        QCOMPARE(s.a.field("Txt2_0")->text(), QString("第1章"));
        QVERIFY(!s.a.cellEditor()->isVisible());
        QCOMPARE(s.a.currentRow(), 1);
        QCOMPARE(s.a.currentCol(), 1);
    }

    void cellsShowNumbersAndFields()
    {
        Session s;
        const QStringList headers{"序号",  "章节",  "题目",  "答案",
                                  "选项A", "选项B", "选项C", "选项D"};
        // Grid row 0 holds the column headings.
        for (int c = 0; c < headers.size(); ++c)
            QCOMPARE(s.a.cell(0, c), headers[c]);
        QCOMPARE(s.a.cell(1, 0), QString("1"));
        QCOMPARE(s.a.cell(12, 0), QString("12"));
        QCOMPARE(s.a.cell(1, 2), QString("题目1-1"));
        QCOMPARE(s.a.cell(1, 3), QString("A"));
        QCOMPARE(s.a.cell(1, 7), QString("选项D1"));
        // NULL fields show empty.
        QCOMPARE(s.a.cell(2, 3), QString());
        // Key and option C are empty because the session cleared them for 10002.
        QCOMPARE(s.a.cell(2, 6), QString());
        QCOMPARE(s.a.cell(2, 5), QString("选项B2"));
        // The number column is the grid's fixed column.
        QCOMPARE(s.a.grid()->model()->headerData(6, Qt::Vertical).toString(), QString("7"));

        s.tabs()->setCurrentIndex(1);
        // Multiple choice: header plus 7 questions, and one more column for option E.
        QCOMPARE(s.a.editor()->gridRows(), 8);
        QCOMPARE(s.a.editor()->gridCols(), 9);
        QCOMPARE(s.a.cell(0, 8), QString("选项E"));
        QCOMPARE(s.a.cell(7, 0), QString("7"));
        QCOMPARE(s.a.cell(7, 2), QString("题目2-7"));
        QCOMPARE(s.a.cell(1, 8), QString("选项E1"));
        QCOMPARE(s.a.field("Txt1_1")->text(), QString("1"));
        QCOMPARE(s.a.field("Txt2_1")->text(), QString("第1章"));

        s.tabs()->setCurrentIndex(2);
        // True/false: header plus 10 questions, and no option columns, so only 4 columns.
        QCOMPARE(s.a.editor()->gridRows(), 11);
        QCOMPARE(s.a.editor()->gridCols(), 4);
        QCOMPARE(s.a.cell(0, 3), QString("答案"));
        QCOMPARE(s.a.cell(10, 0), QString("10"));
        QCOMPARE(s.a.cell(10, 2), QString("题目3-10"));
        QCOMPARE(s.a.cell(10, 3), QString("N"));
        // Fill-in questions appear on no tab.
        for (int t = 0; t < 3; ++t) {
            // Each tab is scanned for content starting with "题目4-", which only the fourth type's
            // questions carry.
            s.tabs()->setCurrentIndex(t);
            for (int r = 1; r < s.a.editor()->gridRows(); ++r)
                QVERIFY(!s.a.cell(r, 2).startsWith("题目4-"));
        }
    }

    void singleChoiceRowsAlternateShading()
    {
        Session s;
        const QPalette p = s.a.grid()->palette();
        auto shade = [&](int row) {
            // Grid row r is model row r - 1.
            return s.a.grid()->model()->index(row - 1, 0).data(Qt::BackgroundRole);
        };
        // On the single-choice tab odd grid rows take the Base colour and even rows the Button
        // colour.
        QCOMPARE(shade(1).value<QColor>(), p.color(QPalette::Base));
        QCOMPARE(shade(2).value<QColor>(), p.color(QPalette::Button));
        QCOMPARE(shade(3).value<QColor>(), p.color(QPalette::Base));
        s.tabs()->setCurrentIndex(1);
        // The other tabs give no background role at all.
        QVERIFY(!shade(2).isValid());
        s.tabs()->setCurrentIndex(2);
        QVERIFY(!shade(2).isValid());
    }

    void permissionLevels_data()
    {
        // Three accounts, one per level: viewer may only browse, oper may edit questions, admin
        // may also manage accounts.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("accounts");
        QTest::newRow("一般用户") << "viewer"
                                  << "view" << false << false;
        QTest::newRow("操作员") << "oper"
                                << "op 1" << true << false;
        QTest::newRow("管理员") << "admin"
                                << "secret" << true << true;
    }
    void permissionLevels()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(bool, edit);
        QFETCH(bool, accounts);
        Session s(account, password);
        // Add, delete and modify buttons follow the right to edit.
        for (const char* b : {"CmdAdd", "CmdDel", "CmdModify"})
            QCOMPARE(s.h.control<QPushButton>("Frm_Edit", b)->isEnabled(), edit);
        for (const char* m : {"MnuRDelete", "MnuRModify"})
            QCOMPARE(s.a.menu(m)->isEnabled(), edit);
        // MnuRInsert is found as a QMenu child of the window, not as an action through menu().
        QCOMPARE(s.h.windows.find("Frm_Edit")->findChild<QMenu*>("MnuRInsert")->isEnabled(), edit);
        for (const char* m : {"MnuAddUser", "MnuDelUser", "MnuUserF"})
            QCOMPARE(s.a.menu(m)->isEnabled(), accounts);
        // These menus and the find button are enabled for every level.
        for (const char* m : {"MnuBack", "MnuLogin", "MnuESC", "MnuQuery", "MnuPWDModify"})
            QVERIFY(s.a.menu(m)->isEnabled());
        QVERIFY(s.h.control<QPushButton>("Frm_Edit", "CmdQuery")->isEnabled());
        QCOMPARE(s.a.editor()->canEditQuestions(), edit);

        // Every tab can be browsed.
        s.tabs()->setCurrentIndex(2);
        QCOMPARE(s.a.cell(1, 2), QString("题目3-1"));
        // Without the right to edit nothing opens a cell and nothing can be written.
        if (!edit) {
            // Typing a character, Enter and a double click are each tried; none may show the cell
            // editor.
            s.a.clickCell(1, 2);
            QTest::keyClick(s.a.grid(), 'x');
            QTest::keyClick(s.a.grid(), Qt::Key_Return);
            s.a.doubleClickCell(1, 2);
            QVERIFY(!s.a.cellEditor()->isVisible());
            // writeCells, called directly, is refused as well, and the stored content stays.
            QVERIFY(!s.a.editor()->writeCells({{1, 2, "改"}}));
            QCOMPARE(s.a.stored("30001", "Content"), QVariant("题目3-1"));
        }
    }

    void settingsMenusSetPanel_data()
    {
        QTest::addColumn<QString>("menu");
        // Each data row pairs a menu with the settings page it must select.
        QTest::addColumn<store::SettingsPage>("panel");
        QTest::newRow("增加用户") << "MnuAddUser" << store::SettingsPage::AddUser;
        QTest::newRow("删除用户") << "MnuDelUser" << store::SettingsPage::DeleteUser;
        QTest::newRow("修改用户权限") << "MnuUserF" << store::SettingsPage::UserRights;
        QTest::newRow("密码修改") << "MnuPWDModify" << store::SettingsPage::Password;
        QTest::newRow("查找/替换") << "MnuQuery" << store::SettingsPage::Find;
    }
    void settingsMenusSetPanel()
    {
        QFETCH(QString, menu);
        QFETCH(store::SettingsPage, panel);
        Session s;
        s.a.trigger(menu);
        QCOMPARE(s.h.state.SettingsPanel, panel);
        // Reset to None so that the check of the find button sees only the button's own effect,
        // not the value the menu left.
        s.h.state.SettingsPanel = store::SettingsPage::None;
        if (panel == store::SettingsPage::Find) {
            s.a.click("Frm_Edit", "CmdQuery");
            QCOMPARE(s.h.state.SettingsPanel, store::SettingsPage::Find);
        }
    }

    void toggleBetweenBrowseAndModify()
    {
        Session s;
        // The checkable MnuRModify action mirrors the state alongside the button text.
        QAction* check = s.a.menu("MnuRModify");
        auto* button = s.h.control<QPushButton>("Frm_Edit", "CmdModify");
        QCOMPARE(button->text(), QString("进入修改状态"));
        QVERIFY(!check->isChecked());
        // In the browse state no trigger opens the cell editor.
        s.a.clickCell(2, 2);
        QTest::keyClick(s.a.grid(), 'x');
        QTest::keyClick(s.a.grid(), Qt::Key_Return);
        s.a.doubleClickCell(2, 2);
        QVERIFY(!s.a.cellEditor()->isVisible());

        s.a.click("Frm_Edit", "CmdModify");
        QCOMPARE(s.state()->text(), QString("题库修改中……"));
        QCOMPARE(button->text(), QString("回到浏览状态"));
        QVERIFY(check->isChecked());
        // The menu action toggles the state back just as the button does.
        s.a.trigger("MnuRModify");
        QCOMPARE(s.state()->text(), QString("题库浏览中……"));
        QCOMPARE(button->text(), QString("进入修改状态"));
        QVERIFY(!check->isChecked());
    }

    // Typing x on a cell reading abc opens the editor with xabc, the caret after the x; Enter
    // stores it and leaves the cell current.
    void characterKeyOpensEditorInFrontOfText()
    {
        Session s("admin", "secret", true);
        // Grid row 3, column 2 is the content of question 10003.
        QVERIFY(s.a.editor()->writeCells({{3, 2, "abc"}}));
        s.a.clickCell(3, 2);
        // Clicking a cell updates Txt1_0 to its row number and Txt2_0 to its text.
        QCOMPARE(s.a.field("Txt1_0")->text(), QString("3"));
        QCOMPARE(s.a.field("Txt2_0")->text(), QString("abc"));
        QTest::keyClick(s.a.grid(), 'x');
        QLineEdit* e = s.a.cellEditor();
        QVERIFY(e->isVisible());
        QCOMPARE(e->text(), QString("xabc"));
        // The typed character is inserted in front of the cell text, and the caret sits just after
        // it.
        QCOMPARE(e->cursorPosition(), 1);
        QCOMPARE(QApplication::focusWidget(), e);
        // Placed over the cell, two pixels smaller.
        const QRect cell = s.a.grid()->visualRect(s.a.grid()->model()->index(2, 1));
        // The editor is two pixels narrower and shorter than the cell and shares its top-left
        // corner.
        QCOMPARE(e->width(), cell.width() - 2);
        QCOMPARE(e->height(), cell.height() - 2);
        QCOMPARE(e->mapToGlobal(QPoint(0, 0)), s.a.grid()->viewport()->mapToGlobal(cell.topLeft()));

        QTest::keyClick(e, 'y');
        QCOMPARE(e->text(), QString("xyabc"));
        // While the editor is open, each keystroke is already mirrored into the edit fields Txt2_0
        // and Txt2_2, before Enter stores anything.
        QCOMPARE(s.a.field("Txt2_0")->text(), QString("xyabc"));
        QCOMPARE(s.a.field("Txt2_2")->text(), QString("xyabc"));
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(!e->isVisible());
        // Question id is type digit plus four-digit sequence: row 3 of the single-choice tab is
        // 10003.
        QCOMPARE(s.a.stored("10003", "Content"), QVariant("xyabc"));
        QCOMPARE(s.a.cell(3, 2), QString("xyabc"));
        // After Enter the same cell stays current and focus goes back to the grid.
        QCOMPARE(s.a.currentRow(), 3);
        QCOMPARE(s.a.currentCol(), 2);
        QCOMPARE(QApplication::focusWidget(), s.a.grid());
    }

    void enterAndDoubleClickOpenWithCellText_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double click") << true;
    }
    void enterAndDoubleClickOpenWithCellText()
    {
        QFETCH(bool, doubleClick);
        // Operator account, in the modify state.
        Session s("oper", "op 1", true);
        s.tabs()->setCurrentIndex(2);
        if (doubleClick) {
            // Column 3 of the true/false tab is the key.
            s.a.doubleClickCell(4, 3);
        } else {
            s.a.clickCell(4, 3);
            QTest::keyClick(s.a.grid(), Qt::Key_Return);
        }
        QLineEdit* e = s.a.cellEditor();
        QVERIFY(e->isVisible());
        // Both ways open the editor with the whole cell text, not with a typed character in front.
        QCOMPARE(e->text(), QString("N"));
        e->selectAll();
        QTest::keyClick(e, 'Y');
        QTest::keyClick(e, Qt::Key_Return);
        // Stored as typed, in the true/false question of row 4.
        QCOMPARE(s.a.stored("30004", "SubjectKey"), QVariant("Y"));
        QCOMPARE(s.a.cell(4, 3), QString("Y"));
        // The same row of the single-choice tab is untouched.
        QCOMPARE(s.a.stored("10004", "SubjectKey"), QVariant("D"));
    }

    // A long text typed into 编辑字段 goes into the cell editor with Enter; a second Enter stores
    // it.
    void tabFieldFeedsCellEditor()
    {
        Session s("admin", "secret", true);
        s.tabs()->setCurrentIndex(1);
        // Row 5 of the multiple-choice tab is question 20005.
        s.a.clickCell(5, 2);
        QLineEdit* field = s.a.field("Txt2_1");
        field->clear();
        // Seven characters repeated 30 times give 210 characters.
        const QString text = QString("很长的题目文字").repeated(30);
        // A typed key starts the field edit; setText then replaces the whole field text, so the X
        // does not remain.
        QTest::keyClicks(field, "X");
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
        QLineEdit* e = s.a.cellEditor();
        QVERIFY(e->isVisible());
        QCOMPARE(e->text(), text);
        // The text passes into the cell editor with the caret at its end.
        QCOMPARE(e->cursorPosition(), int(text.size()));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(s.a.stored("20005", "Content"), QVariant(text));
        QCOMPARE(s.a.cell(5, 2), text);
    }

    // Clicking another cell while editing stores the text into the edited question; the clicked
    // cell becomes current.
    void clickOnAnotherCellCommits()
    {
        Session s("admin", "secret", true);
        // Column 4 is option A; the typed Q opens the editor on question 10002.
        s.a.clickCell(2, 4);
        QTest::keyClick(s.a.grid(), 'Q');
        QVERIFY(s.a.cellEditor()->isVisible());
        s.a.clickCell(6, 5);
        QVERIFY(!s.a.cellEditor()->isVisible());
        // The text goes to the question the editor was opened on, and the clicked cell's question
        // keeps its option B.
        QCOMPARE(s.a.stored("10002", "selectA"), QVariant("Q选项A2"));
        QCOMPARE(s.a.stored("10006", "selectB"), QVariant("选项B6"));
        QCOMPARE(s.a.currentRow(), 6);
        QCOMPARE(s.a.currentCol(), 5);
        // The fields now follow the clicked cell.
        QCOMPARE(s.a.field("Txt2_0")->text(), QString("选项B6"));
    }

    // Changing the tab while a cell is being edited stores the text into the question the
    // editor was opened on, not into the same row of the new tab.
    void tabChangeCommitsToOriginalQuestion()
    {
        Session s("admin", "secret", true);
        s.a.clickCell(5, 2);
        QTest::keyClick(s.a.grid(), 'Z');
        QVERIFY(s.a.cellEditor()->isVisible());
        // Switching to the true/false tab closes the editor and stores its text.
        s.tabs()->setCurrentIndex(2);
        QVERIFY(!s.a.cellEditor()->isVisible());
        // The text lands in 10005, where the editor was opened, and not in 30005, the same row of
        // the new tab.
        QCOMPARE(s.a.stored("10005", "Content"), QVariant("Z题目1-5"));
        QCOMPARE(s.a.stored("30005", "Content"), QVariant("题目3-5"));
        QCOMPARE(s.a.cell(5, 2), QString("题目3-5"));
        // The new tab starts at cell (1, 1).
        QCOMPARE(s.a.currentRow(), 1);
        QCOMPARE(s.a.currentCol(), 1);
        s.tabs()->setCurrentIndex(0);
        // Back on the first tab, the grid shows what was stored.
        QCOMPARE(s.a.cell(5, 2), QString("Z题目1-5"));
    }

    // A write the bank refuses: one message, and the cell shows what is stored.
    void refusedWriteShowsStoredText()
    {
        // An SQLite trigger aborts any update whose content contains "坏", so that write reaches
        // the bank and is refused there.
        Session s("admin", "secret", true, adminBank(),
                  "CREATE TRIGGER refuse BEFORE UPDATE ON subjects WHEN NEW.Content LIKE '%坏%' "
                  "BEGIN SELECT RAISE(ABORT, '内容不允许'); END");
        s.a.clickCell(2, 2);
        QTest::keyClick(s.a.grid(), Qt::Key_Return);
        s.a.cellEditor()->setText("坏的内容");
        QTest::keyClick(s.a.cellEditor(), Qt::Key_Return);
        // One error box, with the engine's refusal after the prefix.
        QCOMPARE(s.h.dialogs.boxes.size(), 1);
        QCOMPARE(s.h.dialogs.last().icon, Icon::Error);
        QVERIFY(s.h.dialogs.last().text.startsWith("修改没有保存："));
        // The engine's refusal, in Chinese.
        QVERIFY2(s.h.dialogs.last().text.contains("冲突"), qPrintable(s.h.dialogs.last().text));
        // Grid and bank both keep the stored text.
        QCOMPARE(s.a.cell(2, 2), QString("题目1-2"));
        QCOMPARE(s.a.stored("10002", "Content"), QVariant("题目1-2"));
        // The next edit goes through.
        QTest::keyClick(s.a.grid(), 'k');
        QTest::keyClick(s.a.cellEditor(), Qt::Key_Return);
        QCOMPARE(s.a.stored("10002", "Content"), QVariant("k题目1-2"));
        // Still one box: the successful write adds no message.
        QCOMPARE(s.h.dialogs.boxes.size(), 1);
    }

    void writeCellsRefusesNumberColumn()
    {
        Session s;
        // A batch that includes the number column, column 0, is refused whole with one message;
        // its valid first cell is not stored either.
        QVERIFY(!s.a.editor()->writeCells({{1, 2, "新"}, {1, 0, "5"}}));
        QCOMPARE(s.h.dialogs.boxes.size(), 1);
        QCOMPARE(s.a.stored("10001", "Content"), QVariant("题目1-1"));
        // A batch of content cells only is stored in full.
        QVERIFY(s.a.editor()->writeCells({{1, 2, "新"}, {2, 2, "新2"}}));
        QCOMPARE(s.a.cell(2, 2), QString("新2"));
        QCOMPARE(s.a.stored("10001", "Content"), QVariant("新"));
    }

    void gridGoToMovesCurrentCell()
    {
        Session s;
        // gridGoTo takes grid row and column, matching currentRow and currentCol.
        s.a.editor()->gridGoTo(11, 6);
        QCOMPARE(s.a.currentRow(), 11);
        QCOMPARE(s.a.currentCol(), 6);
    }

    // Add puts a blank question at the end, selected as a whole; Delete right after removes it.
    void addThenDelete()
    {
        // Operator in the browse state: adding does not need the modify state.
        Session s("oper", "op 1");
        s.tabs()->setCurrentIndex(1);
        s.a.click("Frm_Edit", "CmdAdd");
        // Seven multiple-choice questions become eight.
        QCOMPARE(s.h.state.SMCount, 8);
        QCOMPARE(s.a.editor()->gridRows(), 9);
        QCOMPARE(s.a.cell(8, 0), QString("8"));
        // The new question's section is "第章" and its content a single space.
        QCOMPARE(s.a.cell(8, 1), QString("第章"));
        QCOMPARE(s.a.cell(8, 2), QString(" "));
        QCOMPARE(s.a.cell(8, 3), QString());
        QCOMPARE(s.a.stored("20008", "Content"), QVariant(" "));
        QCOMPARE(s.a.currentRow(), 8);
        const auto selected = s.a.grid()->selectionModel()->selectedIndexes();
        // Eight model columns, section to option E, all on model row 7 (grid row 8): the whole row
        // is selected.
        QCOMPARE(selected.size(), 8);
        for (const auto& i : selected)
            QCOMPARE(i.row(), 7);

        // The answer is queued before the click, because the confirmation box takes its answer
        // from the queue.
        s.h.dialogs.queueAnswer(Answer::Yes);
        s.a.click("Frm_Edit", "CmdDel");
        QCOMPARE(s.h.dialogs.last().text,
                 QString("您正准备删除1条记录。如果单击“是“，将无法撤消删除操作。") + QChar(13) +
                     "确实要删除这些记录吗？");
        // The box has title "删除记录", no icon, and Yes and No buttons.
        QCOMPARE(s.h.dialogs.last().title, QString("删除记录"));
        QCOMPARE(s.h.dialogs.last().icon, Icon::None);
        QCOMPARE(s.h.dialogs.last().buttons, Buttons::YesNo);
        QCOMPARE(s.h.state.SMCount, 7);
        // An empty QVariant: no row 20008 remains in the bank.
        QCOMPARE(s.a.stored("20008", "Content"), QVariant());
        QCOMPARE(s.a.editor()->gridRows(), 8);
        // The current row moves up to the new last row, 7.
        QCOMPARE(s.a.currentRow(), 7);
    }

    // Rows 5 to 3 dragged upwards on the numbers: rows 3, 4, 5 go, the rest move up.
    void deleteRowsDraggedUpwards()
    {
        Session s;
        s.tabs()->setCurrentIndex(2);
        // The drag starts at grid row 5 and ends at row 3.
        s.a.dragRows(5, 3);
        // The row where the drag started becomes current.
        QCOMPARE(s.a.field("Txt1_2")->text(), QString("5"));
        s.h.dialogs.queueAnswer(Answer::Yes);
        // The right-click delete menu acts as the delete button does.
        s.a.trigger("MnuRDelete");
        QCOMPARE(s.h.dialogs.last().text, kDeleteThree);
        // 10 true/false questions minus the 3 deleted.
        QCOMPARE(int(s.h.state.SJCount), 7);
        const QStringList expected{"题目3-1", "题目3-2", "题目3-6", "题目3-7",
                                   "题目3-8", "题目3-9", "题目3-10"};
        // Remaining rows are renumbered and their questions are stored under new ids: the former
        // 30006 is now 30003, and so on up to 30007.
        for (int r = 1; r <= 7; ++r) {
            QCOMPARE(s.a.cell(r, 0), QString::number(r));
            QCOMPARE(s.a.cell(r, 2), expected[r - 1]);
            QCOMPARE(s.a.stored(QString("3%1").arg(r, 4, 10, QChar('0')), "Content"),
                     QVariant(expected[r - 1]));
        }
        // The old last id is left empty.
        QCOMPARE(s.a.stored("30008", "Content"), QVariant());
        // The other types keep everything.
        QCOMPARE(s.h.state.SCCount, 12);
        QCOMPARE(s.h.state.SMCount, 7);
        QCOMPARE(s.a.stored("20007", "Content"), QVariant("题目2-7"));
        QCOMPARE(s.a.stored("40003", "Content"), QVariant("题目4-3"));
        // The last row is selected as a whole.
        QCOMPARE(s.a.currentRow(), 7);
    }

    void declinedDeleteChangesNothing()
    {
        Session s;
        // Rows 2 to 4 dragged downwards, three rows, so the same confirmation text.
        s.a.dragRows(2, 4);
        // Answering No leaves count, grid and bank as they were.
        s.h.dialogs.queueAnswer(Answer::No);
        s.a.click("Frm_Edit", "CmdDel");
        QCOMPARE(s.h.dialogs.last().text, kDeleteThree);
        QCOMPARE(s.h.state.SCCount, 12);
        QCOMPARE(s.a.cell(3, 2), QString("题目1-3"));
        QCOMPARE(s.a.stored("10012", "Content"), QVariant("题目1-12"));
    }

    void deleteWithoutWholeRowsDoesNothing()
    {
        Session s;
        // A single cell is current with no whole row chosen; Delete shows no box and deletes
        // nothing.
        s.a.clickCell(3, 2);
        s.a.click("Frm_Edit", "CmdDel");
        QVERIFY(s.h.dialogs.boxes.isEmpty());
        QCOMPARE(s.h.state.SCCount, 12);
    }

    // Whole rows chosen with the keyboard are not the rows pressed with the mouse: refused.
    void keyboardRowSelectionIsRefused()
    {
        Session s;
        // One row is first chosen on the number column, then a keyboard selection is made.
        s.a.dragRows(2, 2);
        s.a.clickCell(6, 1);
        // Shift+End and Shift+Down extend from cell (6, 1) to the last column and one row down, so
        // the selection is one range.
        QTest::keyClick(s.a.grid(), Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(s.a.grid(), Qt::Key_Down, Qt::ShiftModifier);
        int top = 0;
        const auto sel = s.a.grid()->selectionModel()->selection();
        QCOMPARE(sel.size(), 1);
        top = sel.first().top();
        // Model row 5 is grid row 6, and model column 6 is option D, the last: this range spans
        // whole rows, yet it came from the keyboard.
        QCOMPARE(top, 5);
        QCOMPARE(sel.first().right(), 6);
        s.a.click("Frm_Edit", "CmdDel");
        QCOMPARE(s.h.dialogs.boxes.size(), 1);
        // Refused with a hint to choose rows on the number column; the earlier dragged row 2 is
        // not deleted either.
        QCOMPARE(s.h.dialogs.last().text, QString("请用鼠标在左边的序号列上选择要删除的整行。"));
        QCOMPARE(s.h.state.SCCount, 12);
        QCOMPARE(s.a.stored("10002", "Content"), QVariant("题目1-2"));
    }

    // "插入记录" → "判断题" from the single-choice tab.
    void insertMenuAddsToItsType()
    {
        Session s;
        // MnuSJEdit switches to the true/false tab and appends a true/false question, whatever tab
        // was current.
        s.a.trigger("MnuSJEdit");
        QCOMPARE(s.tabs()->currentIndex(), 2);
        // 10 true/false questions become 11, with the new one at grid row 11 and current.
        QCOMPARE(int(s.h.state.SJCount), 11);
        QCOMPARE(s.a.editor()->gridRows(), 12);
        QCOMPARE(s.a.cell(11, 0), QString("11"));
        QCOMPARE(s.a.cell(11, 1), QString("第章"));
        QCOMPARE(s.a.currentRow(), 11);
        QCOMPARE(s.h.state.SCCount, 12);
        QCOMPARE(s.a.stored("10012", "Content"), QVariant("题目1-12"));
        QCOMPARE(s.a.stored("30011", "Section"), QVariant("第章"));
    }

    // The last question of a type deleted leaves a grid of the header row; adding works again.
    void emptyTypeShowsHeaderOnly()
    {
        // Keeps every other type and only question 30001 of the true/false type.
        BankBuilder b = adminBank();
        b.rows.erase(std::remove_if(b.rows.begin(), b.rows.end(),
                                    [](const auto& q) {
                                        return q.subjectid.startsWith('3') &&
                                               q.subjectid != "30001";
                                    }),
                     b.rows.end());
        Session s("admin", "secret", false, b);
        s.tabs()->setCurrentIndex(2);
        // Header row plus the one remaining question.
        QCOMPARE(s.a.editor()->gridRows(), 2);
        s.a.dragRows(1, 1);
        s.h.dialogs.queueAnswer(Answer::Yes);
        s.a.click("Frm_Edit", "CmdDel");
        // With the last question deleted, only the header row is left and the edit field is empty.
        QCOMPARE(int(s.h.state.SJCount), 0);
        QCOMPARE(s.a.editor()->gridRows(), 1);
        QCOMPARE(s.a.cell(0, 2), QString("题目"));
        QCOMPARE(s.a.field("Txt2_2")->text(), QString());
        // Keys on the empty grid do nothing.
        s.a.click("Frm_Edit", "CmdModify");
        // In the modify state, Enter on the empty grid opens no editor.
        QTest::keyClick(s.a.grid(), Qt::Key_Return);
        QVERIFY(!s.a.cellEditor()->isVisible());
        s.a.click("Frm_Edit", "CmdDel");
        // Delete on the empty grid adds no box; the one box is still the earlier confirmation.
        QCOMPARE(s.h.dialogs.boxes.size(), 1);

        // Adding on the empty type starts its numbering again at 30001; the fourth type is
        // untouched.
        s.a.click("Frm_Edit", "CmdAdd");
        QCOMPARE(int(s.h.state.SJCount), 1);
        QCOMPARE(s.a.cell(1, 0), QString("1"));
        QCOMPARE(s.a.stored("30001", "Section"), QVariant("第章"));
        QCOMPARE(s.a.stored("40001", "Content"), QVariant("题目4-1"));
    }

    // Coming back through a new login shows the single-choice tab again; the state is kept.
    void newLoginReturnsToFirstTab()
    {
        Session s;
        s.a.click("Frm_Edit", "CmdModify");
        // Modify state and the true/false tab are set before logging in again.
        s.tabs()->setCurrentIndex(2);
        s.a.trigger("MnuLogin");
        // Logs in with the operator's password.
        s.a.login(2, "op 1");
        QVERIFY(s.h.windows.find("Frm_Edit")->isVisible());
        s.a.activate("Frm_Edit");
        // The tab returns to the single-choice one, while the modify state set before stays.
        QCOMPARE(s.tabs()->currentIndex(), 0);
        QCOMPARE(s.a.cell(1, 2), QString("题目1-1"));
        QCOMPARE(s.state()->text(), QString("题库修改中……"));
        // Account menus now follow the operator's rights, and the users record stays where the
        // login left it.
        QVERIFY(!s.a.menu("MnuAddUser")->isEnabled());
        QCOMPARE(s.h.state.rsUsers.absolutePosition(), 3);
    }

    // "返回主界面" opens the bank afresh and shows the start window with the new counts.
    void backToStartWindowReloads()
    {
        Session s;
        // Adds one single-choice question before leaving, so the reloaded counts differ from the
        // start.
        s.a.trigger("MnuSCEdit");
        s.a.trigger("MnuBack");
        QVERIFY(s.h.windows.find("Frm_Start")->isVisible());
        // Runs pending deleteLater calls so that the editor window is gone before isLoaded is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!s.h.windows.isLoaded("Frm_Edit"));
        QCOMPARE(s.h.state.SCCount, 13);
        QVERIFY(s.h.state.rsSubjects.isOpen());
        // All questions: 12 + 1 single choice, 7 multiple choice, 10 true/false and 3 of the
        // fourth type.
        QCOMPARE(s.h.state.rsSubjects.recordCount(), 12 + 1 + 7 + 10 + 3);
        // Going back shows the start window; it does not end the program.
        QVERIFY(!s.h.windows.hasEnded());
    }

    // Started for administration, the start window first shows on the way out of the editor and
    // carries the title of the bank all the same.
    void startWindowShowsTheBankTitle_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow("返回主界面") << "MnuBack";
        QTest::newRow("试卷设置") << "MnuPaper";
    }
    void startWindowShowsTheBankTitle()
    {
        QFETCH(QString, menu);
        BankBuilder bank = adminBank();
        // A bank title that is not the default, so the label must take it from the bank.
        bank.paper.Biaoti = "计算机应用基础（期末）";
        Session s("admin", "secret", false, bank);
        // Set after login, so it only affects what the menu does next.
        s.h.state.settings.adminFirst = true; // started with --admin
        // The start window has not been loaded yet; the menu loads it.
        QVERIFY(!s.h.windows.isLoaded("Frm_Start"));
        s.a.trigger(menu);
        QVERIFY(s.h.windows.find("Frm_Start"));
        // platform::caption reads the label's shown text.
        QCOMPARE(platform::caption(s.h.control<QLabel>("Frm_Start", "Label2")),
                 QString("计算机应用基础（期末）"));
    }

    void exitEndsProgram()
    {
        Session s;
        s.a.trigger("MnuESC");
        // Exit ends the program and releases the bank connection.
        QVERIFY(s.h.windows.hasEnded());
        QVERIFY(!s.h.state.cnBank);
    }

    // The title-bar box with no other window on screen ends the program like "退出".
    void closeBoxEndsProgramWhenAlone()
    {
        Session s("admin", "secret", true);
        s.a.clickCell(1, 2);
        // The typed w opens the cell editor without committing the text.
        QTest::keyClick(s.a.grid(), 'w');
        // Closing the only window ends the program, and the open editor's text is stored first.
        s.h.windows.find("Frm_Edit")->close();
        QVERIFY(s.h.windows.hasEnded());
        // Checked through a fresh connection, since the program's own is closed.
        store::Connection c(s.h.state.bankPath(), s.h.state.settings.dbPassword);
        QCOMPARE(c.scalar("SELECT Content FROM subjects WHERE subjectid='10001'"),
                 QVariant("w题目1-1"));
    }

    void controlsHaveAccessibleNames()
    {
        Session s;
        // The grid's cells are read through the accessibility interface of the table.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(s.a.grid());
        // The table interface is what assistive tools use to read the grid's cells.
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells);
        // 12 rows and 7 columns: the header row and the number column are not counted as cells.
        QCOMPARE(cells->rowCount(), 12);
        QCOMPARE(cells->columnCount(), 7);
        QCOMPARE(cells->cellAt(0, 1)->text(QAccessible::Name), QString("题目1-1"));
        // Cell (4, 2) is the key of question 5.
        QCOMPARE(cells->cellAt(4, 2)->text(QAccessible::Name), QString("A"));
        QCOMPARE(table->text(QAccessible::Name), QString("题库表格"));
        QCOMPARE(s.a.grid()->accessibleName(), QString("题库表格"));
        QCOMPARE(s.a.cellEditor()->accessibleName(), QString("单元格编辑"));
        QCOMPARE(s.a.field("Txt2_1")->accessibleName(), QString("编辑字段"));
        QCOMPARE(s.a.field("Txt1_2")->accessibleName(), QString("序号"));
        // The & marks the Alt shortcut letter of each button.
        QCOMPARE(s.h.control<QPushButton>("Frm_Edit", "CmdAdd")->text(), QString("添加记录(&A)"));
        QCOMPARE(s.h.control<QPushButton>("Frm_Edit", "CmdDel")->text(), QString("删除记录(&D)"));
    }
};

// QTEST_MAIN supplies main(), which creates the application and runs every private slot in turn.
QTEST_MAIN(TestQuestionEditor)
#include "tst_question_editor.moc"
