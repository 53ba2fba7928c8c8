/*
 * Test helpers that drive the administration program through its real windows and read or change
 * its bank file directly. adminBank supplies the bank, and Admin wraps the harness so that tests
 * can log in, click buttons, trigger menu actions, and work the question grid with genuine mouse
 * events. Grid helpers take 1-based row and column numbers and convert them to the view's 0-based
 * model indexes. alterBank and stored each open their own connection with the harness's bank path
 * and password.
 */
#pragma once

#include "TestHarness.h"
#include "forms/QuestionGridEditor.h"
#include "store/Connection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

// A bank for the administration: four accounts of the three levels and a few questions of every
// type; question 10002 has NULL fields.
inline BankBuilder adminBank(bool examMode = true)
{
    BankBuilder b;
    b.paper.LxKs = examMode;
    b.users = {{QStringLiteral("Guest"), QString(), QStringLiteral("一般用户")},
               {QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("管理员")},
               {QStringLiteral("oper"), QStringLiteral("op 1"), QStringLiteral("操作员")},
               {QStringLiteral("viewer"), QStringLiteral("view"), QStringLiteral("一般用户")}};
    // Gives 12, 7, 10 and 3 questions of types 1 to 4, with keys from BankBuilder::keyFor.
    b.questions(1, 12).questions(2, 7).questions(3, 10).questions(4, 3);
    return b;
}

// The administration as the program starts it with --admin, driven through its real windows.
class Admin
{
public:
    explicit Admin(TestHarness& harness) : h(harness) {}

    // Changes the bank file before the program opens it.
    void alterBank(const QString& sql)
    {
        store::Connection c(h.state.bankPath(), h.state.settings.dbPassword);
        c.execute(sql);
    }
    QVariant stored(const QString& id, const QString& column)
    {
        store::Connection c(h.state.bankPath(), h.state.settings.dbPassword);
        // The column name is spliced in as a quoted identifier, while the id is bound as parameter
        // ?1.
        return c.scalar(
            QStringLiteral("SELECT \"%1\" FROM subjects WHERE subjectid=?1").arg(column), {id});
    }

    void start()
    {
        h.windows.show(QStringLiteral("Frm_Access"));
        activate(QStringLiteral("Frm_Access"));
    }
    void activate(const QString& window)
    {
        QWidget* w = h.windows.find(window);
        QVERIFY(w);
        w->activateWindow();
        // A failed QVERIFY inside a void helper records the failure and returns from this helper
        // only.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    QComboBox* names() const { return h.control<QComboBox>("Frm_Access", "CboName"); }
    QLineEdit* password() const { return h.control<QLineEdit>("Frm_Access", "TxtPwd"); }

    // Chooses list item `index` (the list pops up and a row is picked), types the password and
    // presses "登录".
    void login(int index, const QString& pwd)
    {
        QVERIFY(names());
        // findText in loginAs yields -1 for an unknown account, and index -1 leaves no name
        // selected.
        names()->setCurrentIndex(index);
        // The field is cleared first so that keyClicks does not append to an earlier password.
        password()->clear();
        QTest::keyClicks(password(), pwd);
        click("Frm_Access", "CmdEnter");
    }
    void loginAs(const QString& account, const QString& pwd)
    {
        login(names()->findText(account), pwd);
        QVERIFY(h.windows.isLoaded("Frm_Edit"));
        activate("Frm_Edit");
    }

    void click(const QString& window, const QString& name)
    {
        auto* button = h.control<QAbstractButton>(window, name);
        QVERIFY2(button, qPrintable(window + "." + name));
        // A mouse click on a hidden or disabled button has no effect, so this is checked first to
        // give a clear failure message.
        QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(window + "." + name));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    QAction* menu(const QString& name) const
    {
        Form* w = h.windows.find("Frm_Edit");
        // Returns null when Frm_Edit is not loaded, for example before a successful login.
        return w ? w->findChild<QAction*>(name) : nullptr;
    }
    void trigger(const QString& name)
    {
        QAction* a = menu(name);
        QVERIFY2(a, qPrintable(name));
        QVERIFY2(a->isEnabled(), qPrintable(name));
        a->trigger();
    }

    QuestionGridEditor* editor() const
    {
        return dynamic_cast<QuestionGridEditor*>(h.windows.find("Frm_Edit"));
    }
    QTableView* grid() const { return h.control<QTableView>("Frm_Edit", "MFGList"); }
    QLineEdit* cellEditor() const { return h.control<QLineEdit>("Frm_Edit", "TxtEdit"); }
    QLineEdit* field(const QString& name) const { return h.control<QLineEdit>("Frm_Edit", name); }

    // Grid coordinates: row 1 and column 1 are the first data cell.
    QPoint cellCenter(int row, int col) const
    {
        // Row 1, column 1 maps to model index (0, 0); the point is the cell's centre in viewport
        // coordinates.
        return grid()->visualRect(grid()->model()->index(row - 1, col - 1)).center();
    }
    void clickCell(int row, int col)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(row, col));
    }
    void doubleClickCell(int row, int col)
    {
        // The single click first makes the cell current, and the double click then lands on the
        // same cell.
        clickCell(row, col);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(row, col));
    }
    // Presses the mouse on the number of one row, drags to another row's number and releases.
    void dragRows(int from, int to)
    {
        QWidget* numbers = grid()->verticalHeader()->viewport();
        auto at = [&](int row) {
            // Each point is the middle of the row's header section, measured in the header
            // viewport.
            const int y = grid()->verticalHeader()->sectionViewportPosition(row - 1) +
                          grid()->verticalHeader()->sectionSize(row - 1) / 2;
            return QPoint(numbers->width() / 2, y);
        };
        QTest::mousePress(numbers, Qt::LeftButton, {}, at(from));
        const int step = from <= to ? 1 : -1;
        // A move is sent for every row on the way, including the target. For example, from 3 to 1
        // the moves go to rows 2 and 1 and the release comes at row 1.
        for (int r = from + step; r != to + step; r += step) {
            // The move event reports the left button as held, so the header sees a drag rather
            // than a hover.
            QMouseEvent move(QEvent::MouseMove, at(r), numbers->mapToGlobal(at(r)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(numbers, &move);
        }
        QTest::mouseRelease(numbers, Qt::LeftButton, {}, at(to));
    }
    QString cell(int row, int col) const { return editor()->gridText(row, col); }
    // The view's 0-based row becomes 1-based; with no current index row() is -1, so this returns
    // 0.
    int currentRow() const { return grid()->currentIndex().row() + 1; }
    int currentCol() const { return grid()->currentIndex().column() + 1; }

    TestHarness& h;
};
