#include "FrmEdit.h"

#include "AdminPermissions.h"
#include "QuestionBankEdits.h"
#include "QuestionGrid.h"
#include "QuestionGridLayout.h"
#include "QuestionGridModel.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "paper/PaperSupply.h"
#include "paper/QuestionIds.h"
#include "platform/Dialogs.h"
#include "store/LoadConfiguration.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

const QString kBrowsing = QStringLiteral("题库浏览中……");
const QString kModifying = QStringLiteral("题库修改中……");

QAction* namedAction(QMenu* menu, const QString& name, const QString& text)
{
    return named(menu->addAction(text), name);
}

} // namespace

Frm_Edit::Frm_Edit(Context& context) : Form(context, WindowNames::kEdit)
{
    MFGList = namedControl<QuestionGrid>(this, "MFGList");
    SST1 = namedControl<QTabWidget>(this, "SST1");
    CmdAdd = namedControl<QPushButton>(this, "CmdAdd");
    CmdDel = namedControl<QPushButton>(this, "CmdDel");
    CmdQuery = namedControl<QPushButton>(this, "CmdQuery");
    TxtEdit = namedControl<QLineEdit>(this, "TxtEdit");
    CmdModify = namedControl<QPushButton>(this, "CmdModify");
    LblState = namedControl<QLabel>(this, "LblState");
    buildMenus();
    buildTabs();

    CmdAdd->setText(QStringLiteral("添加记录(&A)"));
    CmdDel->setText(QStringLiteral("删除记录(&D)"));
    CmdQuery->setText(QStringLiteral("查找/替换"));
    CmdModify->setText(QStringLiteral("进入修改状态"));
    LblState->setText(kBrowsing);
    LblState->setTextFormat(Qt::PlainText);
    for (QPushButton* b : {CmdAdd, CmdDel, CmdQuery, CmdModify})
        b->setAutoDefault(true);

    MFGList->setAccessibleName(QStringLiteral("题库表格"));
    SST1->setAccessibleName(QStringLiteral("题型"));
    TxtEdit->setAccessibleName(QStringLiteral("单元格编辑"));
    LblState->setAccessibleName(QStringLiteral("状态"));
    TxtEdit->setFrame(false);
    // The boxes hold a field's whole text: a box that cut it would store the cut text.
    TxtEdit->setMaxLength(std::numeric_limits<int>::max());
    TxtEdit->hide();
    TxtEdit->installEventFilter(this);
    MFGList->installEventFilter(this);

    auto* side = new QVBoxLayout;
    side->setSpacing(10);
    side->addWidget(CmdAdd);
    side->addWidget(CmdDel);
    side->addWidget(CmdQuery);
    side->addSpacing(24);
    side->addWidget(CmdModify);
    side->addWidget(LblState);
    side->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(MFGList, 1);
    left->addWidget(SST1);

    auto* layout = new QHBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(left, 1);
    layout->addLayout(side);

    connect(CmdAdd, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::CmdAdd_Click));
    connect(CmdDel, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::CmdDel_Click));
    connect(CmdQuery, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, [this] { openSettings(store::SettingsPage::Find); }));
    connect(CmdModify, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::CmdModify_Click));
    connect(SST1, &QTabWidget::currentChanged, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::tabChanged));
    connect(MFGList, &QuestionGrid::mousePressed, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::gridPressed));
    connect(MFGList, &QuestionGrid::mouseReleased, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::gridReleased));
    connect(MFGList, &QuestionGrid::characterTyped, this,
            guardedSlot(ctx.dialogs,
                        [this](const QString& text) { openCellEditor(Trigger::Character, text); }));
    connect(MFGList, &QuestionGrid::enterPressed, this,
            guardedSlot(ctx.dialogs, [this] { openCellEditor(Trigger::Enter); }));
    connect(MFGList, &QuestionGrid::cellDoubleClicked, this,
            guardedSlot(ctx.dialogs, [this] { openCellEditor(Trigger::DoubleClick); }));
    // The cell editor floats over its cell: it moves with the grid's scrolling.
    connect(MFGList->verticalScrollBar(), &QScrollBar::valueChanged, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::placeCellEditor));
    connect(MFGList->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::placeCellEditor));
    // Moving through the grid with the keyboard shows the full text of the cell reached.
    connect(MFGList, &QuestionGrid::movedByKeyboard, this, guardedSlot(ctx.dialogs, [this] {
                Txt1[size_t(SST1->currentIndex())]->setText(QString::number(MFGList->currentRow()));
                copyToTabFields(currentCellText());
            }));
}

void Frm_Edit::buildMenus()
{
    menuBar = namedControl<QMenuBar>(this, "menuBar");
    MnuFile = named(menuBar->addMenu(QStringLiteral("系统")), QStringLiteral("MnuFile"));
    MnuBack = namedAction(MnuFile, "MnuBack", QStringLiteral("返回主界面"));
    MnuLogin = namedAction(MnuFile, "MnuLogin", QStringLiteral("重新登录"));
    MnuPaper = namedAction(MnuFile, "MnuPaper", QStringLiteral("试卷设置"));
    MnuFile->addSeparator();
    MnuESC = namedAction(MnuFile, "MnuESC", QStringLiteral("退出"));

    MnuREdit = named(menuBar->addMenu(QStringLiteral("记录操作")), QStringLiteral("MnuREdit"));
    MnuQuery = namedAction(MnuREdit, "MnuQuery", QStringLiteral("查找/替换"));
    MnuREdit->addSeparator();
    MnuRModify = namedAction(MnuREdit, "MnuRModify", QStringLiteral("修改记录..."));
    MnuRModify->setCheckable(true);
    MnuRDelete = namedAction(MnuREdit, "MnuRDelete", QStringLiteral("删除记录"));
    MnuRInsert = named(MnuREdit->addMenu(QStringLiteral("插入记录")), QStringLiteral("MnuRInsert"));
    MnuSCEdit =
        namedAction(MnuRInsert, "MnuSCEdit", paper::typeTitle(paper::QuestionType::SingleChoice));
    MnuSMEdit =
        namedAction(MnuRInsert, "MnuSMEdit", paper::typeTitle(paper::QuestionType::MultipleChoice));
    MnuSJEdit =
        namedAction(MnuRInsert, "MnuSJEdit", paper::typeTitle(paper::QuestionType::TrueFalse));

    MnuUEdit = named(menuBar->addMenu(QStringLiteral("设置")), QStringLiteral("MnuUEdit"));
    MnuAddUser = namedAction(MnuUEdit, "MnuAddUser", QStringLiteral("增加用户"));
    MnuDelUser = namedAction(MnuUEdit, "MnuDelUser", QStringLiteral("删除用户"));
    MnuUserF = namedAction(MnuUEdit, "MnuUserF", QStringLiteral("修改用户权限"));
    MnuUEdit->addSeparator();
    MnuPWDModify = namedAction(MnuUEdit, "MnuPWDModify", QStringLiteral("密码修改"));

    connect(MnuBack, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::MnuBack_Click));
    connect(MnuLogin, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::MnuLogin_Click));
    connect(MnuESC, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::MnuESC_Click));
    connect(MnuPaper, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::MnuPaper_Click));
    connect(MnuQuery, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, [this] { openSettings(store::SettingsPage::Find); }));
    connect(MnuRModify, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::CmdModify_Click));
    connect(MnuRDelete, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, this, &Frm_Edit::CmdDel_Click));
    connect(MnuSCEdit, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, [this] { MnuInsert_Click(0); }));
    connect(MnuSMEdit, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, [this] { MnuInsert_Click(1); }));
    connect(MnuSJEdit, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, [this] { MnuInsert_Click(2); }));
    connect(MnuAddUser, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, [this] { openSettings(store::SettingsPage::AddUser); }));
    connect(MnuDelUser, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, [this] { openSettings(store::SettingsPage::DeleteUser); }));
    connect(MnuUserF, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, [this] { openSettings(store::SettingsPage::UserRights); }));
    connect(MnuPWDModify, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, [this] { openSettings(store::SettingsPage::Password); }));

    // F10 opens the menu bar from the keyboard.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        menuBar->setFocus(Qt::ShortcutFocusReason);
        menuBar->setActiveAction(MnuFile->menuAction());
    });
}

void Frm_Edit::buildTabs()
{
    for (int i = 0; i < QuestionGridLayout::kTabCount; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("SST1_page%1").arg(i));
        const size_t k = size_t(i);
        Lbl1[k] = namedControl<QLabel>(page, QStringLiteral("Lbl1_%1").arg(i));
        Txt1[k] = namedControl<QLineEdit>(page, QStringLiteral("Txt1_%1").arg(i));
        Lbl2[k] = namedControl<QLabel>(page, QStringLiteral("Lbl2_%1").arg(i));
        Txt2[k] = namedControl<QLineEdit>(page, QStringLiteral("Txt2_%1").arg(i));
        Lbl1[k]->setText(QStringLiteral("序号"));
        Lbl2[k]->setText(QStringLiteral("编辑字段"));
        Lbl1[k]->setBuddy(Txt1[k]);
        Lbl2[k]->setBuddy(Txt2[k]);
        Txt1[k]->setAccessibleName(QStringLiteral("序号"));
        Txt2[k]->setAccessibleName(QStringLiteral("编辑字段"));
        Txt1[k]->setEnabled(false);
        Txt2[k]->setMaxLength(std::numeric_limits<int>::max());
        Txt1[k]->setMaximumWidth(90);
        Txt2[k]->installEventFilter(this);

        auto* row = new QHBoxLayout(page);
        row->addWidget(Lbl1[k]);
        row->addWidget(Txt1[k]);
        row->addSpacing(16);
        row->addWidget(Lbl2[k]);
        row->addWidget(Txt2[k], 1);
        SST1->addTab(page, QuestionGridLayout::tabCaption(paper::typeAt(i)));
    }
    SST1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Frm_Edit::load()
{
    setWindowTitle(QStringLiteral("Orlivane考试题库编辑"));
    // The window fills the screen's free area with its title bar on the screen: maximised, so
    // that a window manager places the frame inside the area too.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    FillSCGrid();
}

// ---- activation -------------------------------------------------------------------------------

// The editor becomes active anew when it is shown (the first time and after a new login), when
// the settings window enables it again, and when it takes over from another window of the
// program; coming back from one of its own message boxes is no new activation.
void Frm_Edit::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    m_tabChosenByFind = false;
    m_activationPending = true;
    activated();
}

void Frm_Edit::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled() && isVisible()) {
        m_activationPending = true;
        activated();
    }
}

bool Frm_Edit::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate) {
        QWidget* active = QApplication::activeWindow();
        if (active && active != this && qobject_cast<Form*>(active))
            m_activationPending = true;
    } else if (e->type() == QEvent::WindowActivate) {
        activated();
        keepSettingsAbove();
        // Whatever window was active before, another program may have changed the bank since.
        if (QuestionBankEdits::changedElsewhere(ctx.state))
            rereadBank();
    }
    return Form::event(e);
}

void Frm_Edit::activated()
{
    if (!m_activationPending)
        return;
    m_activationPending = false;
    applyPermissions();
    const int user = ctx.state.LoginIndex + 1;
    if (ctx.state.rsUsers.isOpen() && user >= 1 && user <= ctx.state.rsUsers.recordCount())
        ctx.state.rsUsers.setAbsolutePosition(user);
    TxtEdit->hide();
    // Another program's change is read and shown before anything else can happen.
    if (QuestionBankEdits::changedElsewhere(ctx.state))
        rereadBank();
    // The single-choice tab comes first again, unless the find window chose the tab the user is
    // working in: a found question stays the one on screen.
    if (m_tabChosenByFind)
        return;
    if (SST1->currentIndex() != 0)
        SST1->setCurrentIndex(0); // the tab change refills the single-choice grid
    Txt1[0]->setText(QStringLiteral("1"));
    Txt2[0]->setText(currentCellText());
}

// Reads the bank afresh after another program changed it and shows it, the current cell kept
// where it still exists, then says so. False when the bank could not be read (said too).
bool Frm_Edit::rereadBank()
{
    try {
        QuestionBankEdits::reread(ctx.state);
    } catch (const store::StoreError& error) {
        reportRefusal(QStringLiteral("题库无法读取"), error.message());
        return false;
    }
    showStored();
    ctx.dialogs.message(QuestionBankEdits::kChangedElsewhere, QStringLiteral("题库编辑"),
                        platform::Icon::Information, platform::Buttons::Ok);
    return true;
}

// Fills the grid again from the records as they are read now, after a change was refused or the
// bank read afresh: the current cell stays where it still exists.
void Frm_Edit::showStored()
{
    const int row = MFGList->currentRow();
    const int col = MFGList->currentCol();
    fillGrid(currentType());
    if (row >= 1 && row < MFGList->rows() && col >= 1)
        MFGList->setCurrentCell(row, col);
    const size_t tab = size_t(SST1->currentIndex());
    Txt1[tab]->setText(MFGList->currentRow() >= 1 ? QString::number(MFGList->currentRow())
                                                  : QString());
    copyToTabFields(currentCellText());
}

void Frm_Edit::applyPermissions()
{
    const bool edit = AdminPermissions::mayEditQuestions(ctx.state.CurrentFaculty);
    const bool accounts = AdminPermissions::mayManageAccounts(ctx.state.CurrentFaculty);
    for (QPushButton* b : {CmdAdd, CmdDel, CmdModify})
        b->setEnabled(edit);
    for (QAction* a : {MnuRDelete, MnuRInsert->menuAction(), MnuRModify, MnuPaper})
        a->setEnabled(edit);
    MnuRInsert->setEnabled(edit);
    for (QAction* a : {MnuAddUser, MnuUserF, MnuDelUser})
        a->setEnabled(accounts);
}

bool Frm_Edit::modifyState() const
{
    return LblState->text() != kBrowsing;
}

bool Frm_Edit::editorAvailable() const
{
    return modifyState() && AdminPermissions::mayEditQuestions(ctx.state.CurrentFaculty);
}

// ---- grid filling and tabs --------------------------------------------------------------------

paper::QuestionType Frm_Edit::currentType() const
{
    return paper::typeAt(SST1->currentIndex());
}

void Frm_Edit::fillGrid(paper::QuestionType type)
{
    const store::SharedState& s = ctx.state;
    QuestionGridModel::Shading shading;
    if (type == paper::QuestionType::SingleChoice) {
        shading.on = true;
        shading.oddRows = palette().color(QPalette::Base);
        shading.evenRows = palette().color(QPalette::Button);
    }
    MFGList->questions()->fill(&s.rsSubjects, type, QuestionBankEdits::offset(s, type),
                               QuestionBankEdits::count(s, type), shading);
    MFGList->setColumnWidthsTwips(QuestionGridLayout::columnWidths(type, MFGList->widthTwips()));
    MFGList->setCurrentCell(1, 1);
}

void Frm_Edit::FillSCGrid()
{
    fillGrid(paper::QuestionType::SingleChoice);
}

void Frm_Edit::FillSMGrid()
{
    fillGrid(paper::QuestionType::MultipleChoice);
}

void Frm_Edit::FillSJGrid()
{
    fillGrid(paper::QuestionType::TrueFalse);
}

void Frm_Edit::tabChanged(int tab)
{
    // An open cell editor stores its text into the question it was opened on first.
    commitCellEdit();
    if (tab < 0) // no tab left current: nothing to show
        return;
    switch (paper::typeAt(tab)) {
    case paper::QuestionType::SingleChoice:
        FillSCGrid();
        break;
    case paper::QuestionType::MultipleChoice:
        FillSMGrid();
        break;
    case paper::QuestionType::TrueFalse:
    case paper::QuestionType::FillIn:
        FillSJGrid();
        break;
    }
    selectFirstCell();
}

void Frm_Edit::selectFirstCell()
{
    const size_t tab = size_t(SST1->currentIndex());
    MFGList->setTopRow(1);
    MFGList->selectCells(1, 1, 1, 1);
    Txt1[tab]->setText(QStringLiteral("1"));
    Txt2[tab]->setText(currentCellText());
}

void Frm_Edit::selectLastRow()
{
    const int last = MFGList->rows() - 1;
    if (last >= 1) {
        MFGList->selectWholeRow(last);
        MFGList->setTopRow(last);
    }
    PressRow = last;
    ReleaseRow = last;
    Txt1[size_t(SST1->currentIndex())]->setText(last >= 1 ? QString::number(last) : QString());
    copyToTabFields(currentCellText());
}

QString Frm_Edit::currentCellText() const
{
    return MFGList->currentRow() >= 1 ? MFGList->text(MFGList->currentRow(), MFGList->currentCol())
                                      : QString();
}

void Frm_Edit::copyToTabFields(const QString& text)
{
    for (QLineEdit* t : Txt2)
        t->setText(text);
}

// ---- what other windows use -------------------------------------------------------------------

int Frm_Edit::currentTypeTab() const
{
    return SST1->currentIndex();
}

int Frm_Edit::gridRows() const
{
    return MFGList->rows();
}

int Frm_Edit::gridCols() const
{
    return MFGList->cols();
}

QString Frm_Edit::gridText(int row, int col) const
{
    return MFGList->text(row, col);
}

void Frm_Edit::gridGoTo(int row, int col)
{
    MFGList->setCurrentCell(row, col);
    MFGList->setTopRow(row);
}

int Frm_Edit::gridCurrentRow() const
{
    return MFGList->currentRow();
}

int Frm_Edit::gridCurrentCol() const
{
    return MFGList->currentCol();
}

void Frm_Edit::showTypeTab(int tab)
{
    if (tab >= 0 && tab < SST1->count()) {
        m_tabChosenByFind = true;
        SST1->setCurrentIndex(tab);
    }
}

int Frm_Edit::answerColumn() const
{
    return QuestionBankEdits::kKeyColumn;
}

bool Frm_Edit::canEditQuestions() const
{
    return AdminPermissions::mayEditQuestions(ctx.state.CurrentFaculty);
}

bool Frm_Edit::writeCells(const QList<std::tuple<int, int, QString>>& cells)
{
    commitCellEdit();
    QList<QuestionBankEdits::Cell> writes;
    for (const auto& [row, col, text] : cells) {
        if (col == 0)
            return reportRefusal(QStringLiteral("修改没有保存"),
                                 QStringLiteral("序号列不能修改。"));
        writes.append({row, col, text});
    }
    if (!canEditQuestions())
        return reportRefusal(QStringLiteral("修改没有保存"),
                             QStringLiteral("当前账户的权限不能修改题目。"));
    try {
        QuestionBankEdits::writeCells(ctx.state, currentType(), writes);
    } catch (const store::StoreError& error) {
        showStored();
        return reportRefusal(QStringLiteral("修改没有保存"), error.message());
    }
    for (const auto& w : writes)
        MFGList->questions()->storedValueChanged(w.row - 1, w.col - 1);
    return true;
}

bool Frm_Edit::reportRefusal(const QString& what, const QString& reason)
{
    ctx.dialogs.message(what + QStringLiteral("：") + reason, QStringLiteral("题库错误"),
                        platform::Icon::Error, platform::Buttons::Ok);
    return false;
}

// ---- leaving ----------------------------------------------------------------------------------

void Frm_Edit::openSettings(store::SettingsPage panel)
{
    commitCellEdit();
    ctx.state.SettingsPanel = panel;
    if (!ctx.windows.isRegistered(WindowNames::kSetting))
        return;
    ctx.windows.show(WindowNames::kSetting);
    // The account and password pages are modal over the editor; the find panel is not.
    if (panel != store::SettingsPage::Find)
        setEnabled(false);
}

// A click on the editor does not bury the settings window; while its page is modal the editor is
// disabled, and the keyboard goes back to the settings window.
void Frm_Edit::keepSettingsAbove()
{
    Form* settings = ctx.windows.find(WindowNames::kSetting);
    if (!settings || !settings->isVisible())
        return;
    settings->raise();
    // After the activation that is under way, never inside it: a window system that activates
    // at once would otherwise finish with the editor active.
    if (!isEnabled())
        QMetaObject::invokeMethod(
            settings, [settings] { settings->activateWindow(); }, Qt::QueuedConnection);
}

// The find panel works on this window's grid: it goes when the editor goes.
void Frm_Edit::hideSettings()
{
    ctx.windows.hide(WindowNames::kSetting);
}

void Frm_Edit::MnuLogin_Click()
{
    commitCellEdit();
    hideSettings();
    ctx.windows.hide(formName());
    ctx.windows.show(WindowNames::kAccess);
}

void Frm_Edit::MnuBack_Click()
{
    commitCellEdit();
    hideSettings();
    // The bank is opened afresh before the start window shows, so it sees the new counts.
    ctx.windows.unload(formName());
    ctx.state.closeBank();
    try {
        store::LoadConfiguration(ctx.state);
    } catch (const store::StoreError& error) {
        ctx.dialogs.message(error.message(), QStringLiteral("题库错误"), platform::Icon::Error,
                            platform::Buttons::Ok);
        ctx.windows.endProgram(1);
        return;
    }
    ctx.windows.show(WindowNames::kStart);
}

// Leaves the editor as "返回主界面" does, then opens the paper composition over the start window.
void Frm_Edit::MnuPaper_Click()
{
    Context& context = ctx; // this window is unloaded on the way
    MnuBack_Click();
    if (!context.windows.isEnding())
        context.windows.show(WindowNames::kPaper);
}

void Frm_Edit::MnuESC_Click()
{
    commitCellEdit();
    closeBankAndEnd();
}

void Frm_Edit::closeBankAndEnd()
{
    ctx.state.rsSubjects.close();
    ctx.state.rsUsers.close();
    ctx.state.closeBank();
    ctx.windows.endProgram(0);
}

void Frm_Edit::closeEvent(QCloseEvent* event)
{
    commitCellEdit();
    event->ignore();
    if (ctx.windows.isEnding())
        return;
    // The settings window belongs to the editor and goes with it.
    hideSettings();
    // With no other window on screen, closing the editor ends the program as "退出" does.
    for (const QString& name : ctx.windows.loadedNames()) {
        const Form* other = ctx.windows.find(name);
        if (other && other != this && other->isVisible()) {
            ctx.windows.unload(formName());
            return;
        }
    }
    closeBankAndEnd();
}

// ---- editing state and the cell editor ---------------------------------------------------------

void Frm_Edit::CmdModify_Click()
{
    if (!modifyState()) {
        LblState->setText(kModifying);
        CmdModify->setText(QStringLiteral("回到浏览状态"));
        MnuRModify->setChecked(true);
    } else {
        commitCellEdit();
        LblState->setText(kBrowsing);
        CmdModify->setText(QStringLiteral("进入修改状态"));
        MnuRModify->setChecked(false);
    }
}

void Frm_Edit::gridPressed()
{
    const int row = MFGList->currentRow();
    Txt1[size_t(SST1->currentIndex())]->setText(row > 0 ? QString::number(row) : QString());
    // A Shift+click extends the block from the row pressed before, which stays its first row.
    if (!(MFGList->pressModifiers() & Qt::ShiftModifier) || PressRow < 1)
        PressRow = row;
}

void Frm_Edit::gridReleased()
{
    ReleaseRow = MFGList->currentRow();
    copyToTabFields(currentCellText());
}

void Frm_Edit::openCellEditor(Trigger trigger, const QString& text, int tab)
{
    if (!editorAvailable() || TxtEdit->isVisible())
        return;
    const int row = MFGList->currentRow();
    const int col = MFGList->currentCol();
    if (row < 1 || col < 1)
        return;
    MFGList->scrollTo(MFGList->currentIndex());
    EditRow = row;
    EditCol = col;
    m_editType = currentType();
    TxtEdit->setGeometry(cellEditorRect());
    switch (trigger) {
    case Trigger::Character:
        TxtEdit->setText(MFGList->text(row, col));
        TxtEdit->setCursorPosition(0);
        TxtEdit->insert(text);
        break;
    case Trigger::Enter:
    case Trigger::DoubleClick:
        TxtEdit->setText(MFGList->text(row, col));
        TxtEdit->setCursorPosition(0);
        break;
    case Trigger::TabField:
        TxtEdit->setText(Txt2[size_t(tab)]->text());
        TxtEdit->end(false);
        break;
    }
    TxtEdit->show();
    TxtEdit->raise();
    TxtEdit->setFocus(Qt::OtherFocusReason);
    copyToTabFields(TxtEdit->text());
}

QRect Frm_Edit::cellEditorRect() const
{
    const QRect cell = MFGList->cellRect(EditRow, EditCol);
    const QPoint topLeft = MFGList->mapTo(this, cell.topLeft());
    return QRect(topLeft.x(), topLeft.y(), std::max(1, cell.width() - 2),
                 std::max(1, cell.height() - 2));
}

// Keeps the open cell editor over its cell while the grid scrolls; once the cell leaves the
// visible part of the grid, the edit is stored as a click elsewhere stores it.
void Frm_Edit::placeCellEditor()
{
    if (!TxtEdit->isVisible())
        return;
    const QRect cell = MFGList->cellRect(EditRow, EditCol);
    if (!MFGList->viewport()->geometry().contains(cell)) {
        commitCellEdit();
        return;
    }
    TxtEdit->setGeometry(cellEditorRect());
}

void Frm_Edit::commitCellEdit()
{
    if (m_committing || !TxtEdit->isVisible())
        return;
    m_committing = true;
    const QString text = TxtEdit->text();
    if (TxtEdit->hasFocus())
        MFGList->setFocus(Qt::OtherFocusReason);
    TxtEdit->setCursorPosition(0);
    TxtEdit->hide();
    try {
        QuestionBankEdits::writeCells(ctx.state, m_editType, {{EditRow, EditCol, text}});
        if (MFGList->questions()->type() == m_editType)
            MFGList->questions()->storedValueChanged(EditRow - 1, EditCol - 1);
    } catch (const store::StoreError& error) {
        // The grid shows what the file holds.
        showStored();
        reportRefusal(QStringLiteral("修改没有保存"), error.message());
    }
    m_committing = false;
}

bool Frm_Edit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtEdit) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                MFGList->setFocus(Qt::OtherFocusReason);
                commitCellEdit(); // when the grid had no way to take the focus
                return true;
            }
            break;
        }
        case QEvent::KeyRelease:
            copyToTabFields(TxtEdit->text());
            break;
        case QEvent::FocusOut:
            commitCellEdit();
            break;
        default:
            break;
        }
        return Form::eventFilter(watched, event);
    }
    if (watched == MFGList && event->type() == QEvent::Resize) {
        // The column widths follow the grid's width.
        MFGList->setColumnWidthsTwips(
            QuestionGridLayout::columnWidths(MFGList->questions()->type(), MFGList->widthTwips()));
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        for (size_t i = 0; i < Txt2.size(); ++i) {
            if (watched != Txt2[i])
                continue;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                openCellEditor(Trigger::TabField, {}, int(i));
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- adding and deleting ----------------------------------------------------------------------

void Frm_Edit::CmdAdd_Click()
{
    commitCellEdit();
    if (!canEditQuestions())
        return;
    if (QuestionBankEdits::changedElsewhere(ctx.state)) {
        rereadBank();
        return;
    }
    const paper::QuestionType type = currentType();
    try {
        if (!QuestionBankEdits::addQuestion(ctx.state, type)) {
            ctx.dialogs.message(
                QStringLiteral("本题型已有 %1 道题，不能再添加。").arg(paper::kMaxSequence),
                QStringLiteral("添加记录"), platform::Icon::Warning, platform::Buttons::Ok);
            return;
        }
    } catch (const store::StoreError& error) {
        showStored();
        reportRefusal(QStringLiteral("没有添加"), error.message());
        return;
    }
    fillGrid(type);
    selectLastRow();
}

void Frm_Edit::MnuInsert_Click(int tab)
{
    commitCellEdit();
    SST1->setCurrentIndex(tab);
    CmdAdd_Click();
}

void Frm_Edit::CmdDel_Click()
{
    commitCellEdit();
    if (!canEditQuestions())
        return;
    int top = 0;
    int bottom = 0;
    if (!MFGList->wholeRowSelection(&top, &bottom))
        return;
    if (ReleaseRow < PressRow)
        std::swap(PressRow, ReleaseRow);
    if (PressRow != top || ReleaseRow != bottom) {
        // Rows chosen with the keyboard: only rows picked with the mouse on the number column
        // are known to be the ones meant.
        ctx.dialogs.message(QStringLiteral("请用鼠标在左边的序号列上选择要删除的整行。"),
                            QStringLiteral("删除记录"), platform::Icon::Warning,
                            platform::Buttons::Ok);
        return;
    }
    // The rows chosen are those of the bank as read; another program's change is shown first.
    if (QuestionBankEdits::changedElsewhere(ctx.state)) {
        rereadBank();
        return;
    }
    const int n = ReleaseRow - PressRow + 1;
    const QString question =
        QStringLiteral("您正准备删除%1条记录。如果单击“是“，将无法撤消删除操作。").arg(n) +
        QChar(13) + QStringLiteral("确实要删除这些记录吗？");
    if (ctx.dialogs.message(question, QStringLiteral("删除记录"), platform::Icon::None,
                            platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    const paper::QuestionType type = currentType();
    try {
        QuestionBankEdits::deleteRows(ctx.state, type, PressRow, ReleaseRow);
    } catch (const store::StoreError& error) {
        showStored();
        reportRefusal(QStringLiteral("没有删除"), error.message());
        return;
    }
    fillGrid(type);
    selectLastRow();
}
