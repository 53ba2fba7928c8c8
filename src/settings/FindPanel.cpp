/*
 * Finds a text in the question editor's grid and replaces it there, from a panel of the settings
 * window. Each click looks the editor up in the window registry by name, switches it to the
 * question type chosen under 搜索范围, and searches through GridSearch with options read from the
 * controls. m_last remembers the tab and cell of the last match, so the next search continues
 * after it. setUp brings back the find-only layout; 替换(&R)... reveals the replace controls, and
 * both replace buttons write through the editor's writeCells, which may refuse.
 */
#include "FindPanel.h"

#include "forms/Context.h"
#include "forms/Form.h"
#include "forms/NamedControl.h"
#include "forms/QuestionGridEditor.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "paper/PaperSupply.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

using platform::Buttons;
using platform::Icon;

namespace {
const QStringList kDirections = {QStringLiteral("所有"), QStringLiteral("向下"),
                                 QStringLiteral("向上")};
const QString kReplaceTitle = QStringLiteral("替换失败提示");
} // namespace

FindPanel::FindPanel(Context& context, QWidget* parent) : QWidget(parent), ctx(context)
{
    setObjectName(QStringLiteral("Pic2"));
    LblQuery = namedControl<QLabel>(this, "LblQuery");
    TxtQuery = namedControl<QLineEdit>(this, "TxtQuery");
    LblQuery2 = namedControl<QLabel>(this, "LblQuery2");
    TxtReplace = namedControl<QLineEdit>(this, "TxtReplace");
    LblDirection = namedControl<QLabel>(this, "LblDirection");
    CboQuery = namedControl<QComboBox>(this, "CboQuery");
    ChkQuery1 = namedControl<QCheckBox>(this, "ChkQuery1");
    CheckQuery2 = namedControl<QCheckBox>(this, "CheckQuery2");
    ChkKeyColumn = namedControl<QCheckBox>(this, "ChkKeyColumn");
    FraScope = namedControl<QGroupBox>(this, "FraScope");
    CmdFind = namedControl<QPushButton>(this, "CmdFind");
    CmdBack = namedControl<QPushButton>(this, "CmdBack");
    CmdReplace1 = namedControl<QPushButton>(this, "CmdReplace1");
    CmdReplace2 = namedControl<QPushButton>(this, "CmdReplace2");
    CmdReplace3 = namedControl<QPushButton>(this, "CmdReplace3");

    LblQuery->setText(QStringLiteral("查找内容："));
    LblQuery2->setText(QStringLiteral("替换值："));
    LblDirection->setText(QStringLiteral("方向"));
    // Each label is tied to its field as buddy, and each field takes the label's text as its
    // accessible name.
    LblQuery->setBuddy(TxtQuery);
    LblQuery2->setBuddy(TxtReplace);
    LblDirection->setBuddy(CboQuery);
    TxtQuery->setAccessibleName(LblQuery->text());
    TxtReplace->setAccessibleName(LblQuery2->text());
    CboQuery->setAccessibleName(LblDirection->text());
    // The order of the entries is the order of GridSearch::Direction: options() casts the current
    // index straight to that enum.
    CboQuery->addItems(kDirections);
    ChkQuery1->setText(QStringLiteral("全字匹配"));
    // Chinese is written without spaces: only letters and digits of spaced scripts form words.
    ChkQuery1->setToolTip(QStringLiteral("只对字母和数字起作用：找到的内容前后不能紧接字母或数字。"
                                         "汉字不连成词，对汉字没有影响。"));
    ChkQuery1->setAccessibleDescription(ChkQuery1->toolTip());
    // A key is changed only when asked for: a replacement that reaches the keys changes how every
    // candidate is marked.
    ChkKeyColumn->setText(QStringLiteral("包括答案列"));
    ChkKeyColumn->setToolTip(QStringLiteral("替换时也改动“答案”列；改动后的答案须符合题型。"));
    CheckQuery2->setText(QStringLiteral("区分大小写"));
    FraScope->setTitle(QStringLiteral("搜索范围"));
    auto* scopeLayout = new QHBoxLayout(FraScope);
    // Button i is titled from paper::typeAt(i), so it stands for editor tab i, as setUp and
    // scopeTab assume.
    for (int i = 0; i < 3; ++i) {
        OptS[i] = namedControl<QRadioButton>(FraScope, QStringLiteral("OptS_%1").arg(i));
        OptS[i]->setText(paper::typeTitle(paper::typeAt(i)));
        scopeLayout->addWidget(OptS[i]);
    }
    // With no editor tab to follow yet, the first type is the scope.
    OptS[0]->setChecked(true);
    CmdFind->setText(QStringLiteral("查找下一个(&N)"));
    CmdBack->setText(QStringLiteral("取消"));
    CmdReplace1->setText(QStringLiteral("替换(&R)..."));
    CmdReplace2->setText(QStringLiteral("替换(&R)"));
    CmdReplace3->setText(QStringLiteral("全部替换(&A)"));
    // With autoDefault set, Enter on the focused button clicks it.
    for (QPushButton* b : {CmdFind, CmdBack, CmdReplace1, CmdReplace2, CmdReplace3})
        b->setAutoDefault(true);
    // The replace controls keep their room while hidden, so revealing them moves nothing.
    for (QWidget* w :
         std::initializer_list<QWidget*>{LblQuery2, TxtReplace, CmdReplace3, ChkKeyColumn}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    // Rows: 0 the query, 1 the replacement, 2 direction and the two match boxes, 3 the scope, 4
    // the key-column box. Column 1 takes the spare width and the empty row 5 the spare height, so
    // the fields stay at the top.
    auto* fields = new QGridLayout;
    fields->addWidget(LblQuery, 0, 0);
    fields->addWidget(TxtQuery, 0, 1, 1, 3);
    fields->addWidget(LblQuery2, 1, 0);
    fields->addWidget(TxtReplace, 1, 1, 1, 3);
    fields->addWidget(LblDirection, 2, 0);
    fields->addWidget(CboQuery, 2, 1);
    fields->addWidget(ChkQuery1, 2, 2);
    fields->addWidget(CheckQuery2, 2, 3);
    fields->addWidget(FraScope, 3, 0, 1, 4);
    fields->addWidget(ChkKeyColumn, 4, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(5, 1);

    // "替换(&R)..." and "替换(&R)" share one place: only one of them is ever shown.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CmdFind);
    buttons->addWidget(CmdBack);
    buttons->addWidget(CmdReplace1);
    buttons->addWidget(CmdReplace2);
    buttons->addWidget(CmdReplace3);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Enter in the query box only moves focus to 查找下一个; a second Enter then clicks it through
    // autoDefault.
    connect(TxtQuery, &QLineEdit::returnPressed, this, [this] { CmdFind->setFocus(); });
    connect(CmdFind, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &FindPanel::onCmdFindClick));
    connect(CmdBack, &QPushButton::clicked, this, &FindPanel::closeRequested);
    // Escape anywhere in the panel closes it, as the back button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // WidgetWithChildrenShortcut makes Escape act only while focus is on this panel or one of its
    // children.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, CmdBack, &QPushButton::click);
    connect(CmdReplace1, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &FindPanel::onCmdReplace1Click));
    connect(CmdReplace2, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &FindPanel::onCmdReplace2Click));
    connect(CmdReplace3, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &FindPanel::onCmdReplace3Click));
}

QuestionGridEditor* FindPanel::editor() const
{
    // When the registry gives null or a window of another type, dynamic_cast gives null; each
    // caller tests for it.
    return dynamic_cast<QuestionGridEditor*>(ctx.windows.find(WindowNames::kEdit));
}

void FindPanel::setUp()
{
    // The chosen direction is read before any refill and put back by its text afterwards. indexOf
    // gives -1 for a text not in the list, and qMax turns that into 0, 所有.
    const QString direction = CboQuery->currentText();
    // The list is refilled only when its count or its first entry differs from kDirections.
    if (CboQuery->count() != kDirections.size() || CboQuery->itemText(0) != kDirections[0]) {
        CboQuery->clear();
        CboQuery->addItems(kDirections);
    }
    CboQuery->setCurrentIndex(qMax(0, int(kDirections.indexOf(direction))));
    // The scope follows the type tab the editor now shows, when that index is one of the three
    // buttons; otherwise the last choice stays.
    if (QuestionGridEditor* e = editor()) {
        const int tab = e->currentTypeTab();
        if (tab >= 0 && tab < 3)
            OptS[tab]->setChecked(true);
    }
    // Each setUp returns to the find-only layout and unticks 包括答案列, so a replacement that reaches
    // the key column must be asked for again.
    CmdReplace1->setVisible(true);
    CmdReplace2->setVisible(false);
    CmdReplace3->setVisible(false);
    LblQuery2->setVisible(false);
    TxtReplace->setVisible(false);
    ChkKeyColumn->setVisible(false);
    ChkKeyColumn->setChecked(false);
    // A level that may not edit questions is offered no replacing.
    const QuestionGridEditor* e = editor();
    // With no editor open, the button is disabled as well.
    CmdReplace1->setEnabled(e && e->canEditQuestions());
}

GridSearch::Options FindPanel::options() const
{
    // currentIndex is -1 only for an empty list, and qMax makes that the first direction. The
    // fields are positional: text, direction, the 全字匹配 box, then the 区分大小写 box.
    return {TxtQuery->text(), GridSearch::Direction(qMax(0, CboQuery->currentIndex())),
            ChkQuery1->isChecked(), CheckQuery2->isChecked()};
}

// Replacing passes the key column by unless "包括答案列" is ticked.
GridSearch::Options FindPanel::replaceOptions(const QuestionGridEditor* e) const
{
    GridSearch::Options o = options();
    // When the box is ticked, skippedColumn keeps whatever options() left in it.
    if (!ChkKeyColumn->isChecked())
        o.skippedColumn = e->answerColumn();
    return o;
}

int FindPanel::scopeTab() const
{
    // Gives the first checked scope button, or 0 when none is checked.
    for (int i = 0; i < 3; ++i)
        if (OptS[i]->isChecked())
            return i;
    return 0;
}

// The editor, showing the question type of the chosen scope; nothing when it is not open.
QuestionGridEditor* FindPanel::editorShowingScope()
{
    QuestionGridEditor* e = editor();
    if (!e) {
        ctx.dialogs.message(QStringLiteral("题库编辑窗口没有打开，无法查找。"), QString(),
                            Icon::Warning, Buttons::Ok);
        return nullptr;
    }
    // The editor switches to the scope's tab first, so the grid read afterwards is the one meant.
    // A match recorded on another tab then no longer counts as the last match.
    if (e->currentTypeTab() != scopeTab())
        e->showTypeTab(scopeTab());
    return e;
}

bool FindPanel::onLastMatch(QuestionGridEditor* e) const
{
    // False before any search, after a change of tab, and once the user has moved the grid's
    // current cell off the recorded cell.
    return m_last && m_last->tab == e->currentTypeTab() &&
           m_last->cell == GridSearch::Cell{e->gridCurrentRow(), e->gridCurrentCol()};
}

// Searches from the grid's current cell. A search that continues from the match it found last
// starts after it; any other starts at the current cell itself.
void FindPanel::findInGrid(QuestionGridEditor* e, bool afterCurrent, const GridSearch::Options& o)
{
    // GridSearch reads cell texts through this lambda, which asks the editor for each cell.
    const GridSearch::Grid grid{e->gridRows(), e->gridCols(),
                                [e](int row, int col) { return e->gridText(row, col); }};
    const GridSearch::Cell from{e->gridCurrentRow(), e->gridCurrentCol()};
    // Example: after a match at row 2, column 1 with the cursor left there, afterCurrent is true
    // and the search begins past that cell. Had the user clicked row 4, column 0, that cell is
    // tested first.
    const auto found = GridSearch::find(grid, o, from, !afterCurrent);
    // When nothing is found, the cursor and m_last stay as they were.
    if (!found) {
        notFound();
        return;
    }
    e->gridGoTo(found->row, found->col);
    // The tab is recorded with the cell, so an equal cell on another type's tab never counts as
    // this match.
    m_last = Match{e->currentTypeTab(), *found};
}

void FindPanel::notFound()
{
    ctx.dialogs.message(QStringLiteral("没找到相关内容！"));
    // Focus returns to the query box so the text can be changed at once.
    TxtQuery->setFocus();
}

void FindPanel::onCmdFindClick()
{
    if (QuestionGridEditor* e = editorShowingScope())
        findInGrid(e, onLastMatch(e), options());
}

bool FindPanel::mayReplace(QuestionGridEditor* e)
{
    // Permission is checked before the query, so an account that may not edit is told only about
    // its level.
    if (!e->canEditQuestions()) {
        ctx.dialogs.message(QStringLiteral("当前账户的权限为一般用户，不能替换题目内容！"),
                            kReplaceTitle, Icon::Warning, Buttons::Ok);
        return false;
    }
    if (TxtQuery->text().isEmpty()) {
        ctx.dialogs.message(QStringLiteral("请先输入要查找的内容！"), kReplaceTitle, Icon::Warning,
                            Buttons::Ok);
        TxtQuery->setFocus();
        return false;
    }
    return true;
}

void FindPanel::onCmdReplace1Click()
{
    QuestionGridEditor* e = editor();
    // Without an open editor the replace controls are still revealed; editorShowingScope reports
    // the missing editor once a replace button is clicked.
    if (e && !e->canEditQuestions()) {
        ctx.dialogs.message(QStringLiteral("当前账户的权限为一般用户，不能替换题目内容！"),
                            kReplaceTitle, Icon::Warning, Buttons::Ok);
        return;
    }
    // CmdReplace2 takes CmdReplace1's place in the button column, and the replace controls appear
    // in the room they kept while hidden.
    CmdReplace1->setVisible(false);
    CmdReplace2->setVisible(true);
    CmdReplace3->setVisible(true);
    LblQuery2->setVisible(true);
    TxtReplace->setVisible(true);
    ChkKeyColumn->setVisible(true);
}

// Replaces the match the grid stands on and finds the next one; when the grid stands on no
// match, only finds.
void FindPanel::onCmdReplace2Click()
{
    QuestionGridEditor* e = editorShowingScope();
    if (!e || !mayReplace(e))
        return;
    const GridSearch::Options o = replaceOptions(e);
    const int row = e->gridCurrentRow();
    const int col = e->gridCurrentCol();
    // Replacing needs three things: the cursor on the last match, a column other than the skipped
    // key column, and text that still matches, since the cell may have been edited after the find.
    // If any fails, the click becomes a search that starts at the current cell.
    if (!onLastMatch(e) || col == o.skippedColumn ||
        !GridSearch::matches(e->gridText(row, col), o)) {
        findInGrid(e, false, o);
        return;
    }
    const QString text = GridSearch::replaced(e->gridText(row, col), o, TxtReplace->text());
    // When writeCells refuses the change, no search follows and the cursor stays on the cell.
    if (!e->writeCells({{row, col, text}}))
        return;
    // The next search starts after the replaced cell, so a replacement that still holds the query
    // is not found again at once.
    findInGrid(e, true, o);
}

void FindPanel::onCmdReplace3Click()
{
    QuestionGridEditor* e = editorShowingScope();
    if (!e || !mayReplace(e))
        return;
    const GridSearch::Grid grid{e->gridRows(), e->gridCols(),
                                [e](int row, int col) { return e->gridText(row, col); }};
    int total = 0;
    // replaceAll gives the changed cells and counts the replaced places in total, and that count
    // is what the final message reports.
    const auto replacements =
        GridSearch::replaceAll(grid, replaceOptions(e), TxtReplace->text(), &total);
    if (replacements.isEmpty()) {
        notFound();
        return;
    }
    // All changed cells go to the editor in one writeCells call. When it refuses, no success
    // message is shown.
    QList<std::tuple<int, int, QString>> cells;
    for (const auto& r : replacements)
        cells.append({r.cell.row, r.cell.col, r.text});
    if (!e->writeCells(cells))
        return;
    ctx.dialogs.message(QStringLiteral("全部替换完毕，共替换 %1 处。").arg(total),
                        QStringLiteral("记录查询"), Icon::None, Buttons::Ok);
}
