/*
 * Builds the three-tab account panel (add, delete, change level) and passes each confirm click to
 * AccountBook. After a change and on a tab switch, refreshAccountLists re-reads the names into
 * both combo boxes and updates the descriptions and which controls are enabled. m_refreshing keeps
 * the update slots and the tab-switch slot quiet while lists are rebuilt or setUp switches the
 * tab, so each refresh reads the accounts once. A combo's entry at index i is the account at
 * position i + 1, since both lists are filled from names() in order.
 */
#include "AccountPanel.h"

#include "AccountTexts.h"
#include "forms/Context.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "platform/Dialogs.h"
#include "platform/ScreenText.h"
#include "store/AccountName.h"
#include "store/SharedState.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::Buttons;
using platform::Icon;

namespace {

// Confirm and back centred on the row with 16 pixels between them.
QHBoxLayout* buttonRow(QPushButton* confirm, QPushButton* back)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(confirm);
    row->addSpacing(16);
    row->addWidget(back);
    row->addStretch();
    return row;
}

// Editable but NoInsert: typed text is never added as an entry, and positionOf treats text that
// does not match the chosen entry as the first account.
QComboBox* accountList(QWidget* parent, const QString& name)
{
    auto* list = namedControl<QComboBox>(parent, name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setAccessibleName(QStringLiteral("用户名"));
    list->setMinimumContentsLength(10);
    return list;
}

} // namespace

AccountPanel::AccountPanel(Context& context, QWidget* parent)
    : QWidget(parent), ctx(context), m_book(context.state)
{
    setObjectName(QStringLiteral("SST2_panel"));
    SST2 = namedControl<QTabWidget>(this, "SST2");
    SST2->addTab(buildAddTab(), QStringLiteral("增加用户"));
    SST2->addTab(buildDeleteTab(), QStringLiteral("删除用户"));
    SST2->addTab(buildLevelTab(), QStringLiteral("修改用户权限"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SST2);

    // Skipped while setUp is switching, because setUp refreshes once itself afterwards.
    connect(SST2, &QTabWidget::currentChanged, this, guardedSlot(ctx.dialogs, [this] {
                if (!m_refreshing)
                    refreshAccountLists();
            }));
}

QPushButton* AccountPanel::cancelButton(int index)
{
    // Each tab gets its own back button, kept in CmdUserCancel by the index, and all of them emit
    // closeRequested.
    auto* b = named(new QPushButton(QStringLiteral("返回")),
                    QStringLiteral("CmdUserCancel_%1").arg(index));
    b->setAutoDefault(true);
    CmdUserCancel[index] = b;
    connect(b, &QPushButton::clicked, this, &AccountPanel::closeRequested);
    return b;
}

QWidget* AccountPanel::buildAddTab()
{
    auto* tab = new QWidget;
    TxtName = namedControl<QLineEdit>(tab, "TxtName");
    TxtName->setText(AccountTexts::kNameHint);
    TxtName->setAccessibleName(QStringLiteral("新增用户名"));
    TxtName->installEventFilter(this);
    LblFaculty = namedControl<QLabel>(tab, "LblFaculty");
    LblFaculty->setText(QStringLiteral("新增用户权限选择"));
    // Button ids 0 to 2 are the indexes levelName takes, so checkedId maps straight back to a
    // level name.
    m_addLevels = new QButtonGroup(tab);
    auto* levels = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        OptAdd[i] = namedControl<QRadioButton>(tab, QStringLiteral("OptAdd_%1").arg(i));
        OptAdd[i]->setText(AccountTexts::levelName(i));
        m_addLevels->addButton(OptAdd[i], i);
        levels->addWidget(OptAdd[i]);
    }
    // The first level starts checked, so checkedId normally gives 0 to 2.
    OptAdd[0]->setChecked(true);
    CmdAddUser = namedControl<QPushButton>(tab, "CmdAddUser");
    CmdAddUser->setText(QStringLiteral("确认"));
    CmdAddUser->setAutoDefault(true);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(TxtName);
    layout->addWidget(LblFaculty);
    layout->addLayout(levels);
    layout->addStretch();
    layout->addLayout(buttonRow(CmdAddUser, cancelButton(0)));

    // Enter in the name box moves focus to the confirm button instead of adding at once.
    connect(TxtName, &QLineEdit::returnPressed, this, [this] { CmdAddUser->setFocus(); });
    connect(CmdAddUser, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &AccountPanel::onCmdAddUserClick));
    return tab;
}

QWidget* AccountPanel::buildDeleteTab()
{
    auto* tab = new QWidget;
    CboName1 = accountList(tab, QStringLiteral("CboName1"));
    // Shows the guest name until the first refresh fills the list.
    CboName1->setEditText(AccountTexts::kGuest);
    LblDes[0] = namedControl<QLabel>(tab, "LblDes_0");
    LblDes[0]->setWordWrap(true);
    LblDes[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for a two-line description.
    LblDes[0]->setMinimumHeight(2 * LblDes[0]->fontMetrics().lineSpacing() + 4);
    CmdDelUser = namedControl<QPushButton>(tab, "CmdDelUser");
    CmdDelUser->setText(QStringLiteral("确认"));
    CmdDelUser->setAutoDefault(true);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(CboName1);
    layout->addWidget(LblDes[0]);
    layout->addStretch();
    layout->addLayout(buttonRow(CmdDelUser, cancelButton(1)));

    // Both signals are connected because typing changes the shown text without changing the index.
    connect(CboName1, &QComboBox::currentIndexChanged, this,
            guardedSlot(ctx.dialogs, this, &AccountPanel::updateCboName1));
    connect(CboName1, &QComboBox::editTextChanged, this,
            guardedSlot(ctx.dialogs, this, &AccountPanel::updateCboName1));
    connect(CmdDelUser, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &AccountPanel::onCmdDelUserClick));
    return tab;
}

QWidget* AccountPanel::buildLevelTab()
{
    auto* tab = new QWidget;
    LblDes[1] = namedControl<QLabel>(tab, "LblDes_1");
    LblDes[1]->setWordWrap(true);
    LblDes[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the three lines the label shows for an account other than Guest.
    LblDes[1]->setMinimumHeight(3 * LblDes[1]->fontMetrics().lineSpacing() + 4);
    CboName2 = accountList(tab, QStringLiteral("CboName2"));
    CboName2->setEditText(AccountTexts::kGuest);
    m_levels = new QButtonGroup(tab);
    auto* levels = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        OptFaculty[i] = namedControl<QRadioButton>(tab, QStringLiteral("OptFaculty_%1").arg(i));
        OptFaculty[i]->setText(AccountTexts::levelName(i));
        m_levels->addButton(OptFaculty[i], i);
        levels->addWidget(OptFaculty[i]);
    }
    CmdFaculty = namedControl<QPushButton>(tab, "CmdFaculty");
    CmdFaculty->setText(QStringLiteral("确认"));
    CmdFaculty->setAutoDefault(true);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(LblDes[1]);
    layout->addWidget(CboName2);
    layout->addLayout(levels);
    layout->addStretch();
    layout->addLayout(buttonRow(CmdFaculty, cancelButton(2)));

    connect(CboName2, &QComboBox::currentIndexChanged, this,
            guardedSlot(ctx.dialogs, this, &AccountPanel::updateCboName2));
    connect(CboName2, &QComboBox::editTextChanged, this,
            guardedSlot(ctx.dialogs, this, &AccountPanel::updateCboName2));
    connect(CmdFaculty, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &AccountPanel::onCmdFacultyClick));
    return tab;
}

bool AccountPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the name box selects its whole text, so typing replaces the hint.
    if (watched == TxtName && event->type() == QEvent::MouseButtonRelease)
        TxtName->selectAll();
    // The click is still passed on; the filter only adds the selection.
    return QWidget::eventFilter(watched, event);
}

void AccountPanel::setUp(int tab)
{
    // The flag stops the currentChanged slot from refreshing as well, so the lists are read only
    // once.
    m_refreshing = true;
    SST2->setCurrentIndex(tab);
    m_refreshing = false;
    refreshAccountLists();
}

void AccountPanel::refreshAccountLists()
{
    m_refreshing = true;
    // names() re-reads the table; the signal blockers and the flag together keep the update slots
    // from running on half-built lists.
    const QStringList names = m_book.names();
    for (QComboBox* list : {CboName1, CboName2}) {
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(names);
        // Index -1 with the first name as text: positionOf then gives 1, the first account. With
        // no accounts the text is empty.
        list->setCurrentIndex(-1); // no entry chosen
        list->setEditText(names.value(0));
    }
    TxtName->setText(AccountTexts::kNameHint);
    m_refreshing = false;
    // Run once after both lists are complete, with the flag cleared so they do their work.
    updateCboName1();
    updateCboName2();
}

// The chosen entry's place in the accounts; a list that shows a text which is not a chosen entry
// stands on the first account.
int AccountPanel::positionOf(const QComboBox* list) const
{
    // Entry 2 chosen and its text unchanged gives position 3; any typed text gives 1.
    const int index = list->currentIndex();
    if (index >= 0 && list->itemText(index) == list->currentText())
        return index + 1;
    return 1;
}

void AccountPanel::updateCboName1()
{
    if (m_refreshing)
        return;
    // With no accounts, both the description and the delete button are emptied and disabled.
    if (m_book.count() == 0) {
        LblDes[0]->clear();
        CmdDelUser->setEnabled(false);
        return;
    }
    const AccountBook::Account account = m_book.at(positionOf(CboName1));
    platform::setCaption(LblDes[0], AccountTexts::deleteDescription(account.name, account.faculty));
    // The guest account cannot be deleted, so its button is disabled; AccountBook refuses it as
    // well.
    CmdDelUser->setEnabled(account.name != AccountTexts::kGuest);
}

void AccountPanel::updateCboName2()
{
    if (m_refreshing)
        return;
    if (m_book.count() == 0) {
        LblDes[1]->clear();
        CmdFaculty->setEnabled(false);
        return;
    }
    const AccountBook::Account account = m_book.at(positionOf(CboName2));
    platform::setCaption(LblDes[1], AccountTexts::levelDescription(account.name, account.faculty));
    // For the guest, the level choices are disabled along with the button.
    const bool changeable = account.name != AccountTexts::kGuest;
    CmdFaculty->setEnabled(changeable);
    for (QRadioButton* option : OptFaculty)
        option->setEnabled(changeable);
}

void AccountPanel::onCmdAddUserClick()
{
    const QString name = TxtName->text();
    switch (m_book.checkNewName(name)) {
    case AccountBook::NameProblem::EmptyOrTooLong:
        // The name is checked again to get the refusal's message text.
        ctx.dialogs.message(store::checkAccountName(name).error().message,
                            QStringLiteral("增加用户错误"), Icon::Error, Buttons::Ok);
        return;
    case AccountBook::NameProblem::Exists:
        ctx.dialogs.message(QStringLiteral("已经存在此用户"), QStringLiteral("增加用户错误"),
                            Icon::Error, Buttons::Ok);
        // The whole name is selected so the next typing replaces it.
        TxtName->setFocus();
        TxtName->selectAll();
        return;
    case AccountBook::NameProblem::None:
        break;
    }
    // With no level button checked, checkedId is -1 and qMax turns it into the first level.
    const QString level = AccountTexts::levelName(qMax(0, m_addLevels->checkedId()));
    if (ctx.dialogs.message(AccountTexts::addQuestion(name, level), QStringLiteral("增加用户提示"),
                            Icon::Warning, Buttons::OkCancel) != platform::Answer::Ok)
        return;

    // Both entries are typed blind; a cancelled box counts as an empty entry.
    const QString first = ctx.dialogs
                              .input(QStringLiteral("请输入该用户的密码"),
                                     QStringLiteral("密码设置"), QString(), true)
                              .value_or(QString());
    const QString second = ctx.dialogs
                               .input(QStringLiteral("请再次输入该用户的密码"),
                                      QStringLiteral("密码设置确认"), QString(), true)
                               .value_or(QString());
    const bool same = first == second;
    // The account is added even when the entries differ: "abc" then "abd" gives an account with an
    // empty password.
    m_book.add(name, level, same ? first : QString());
    if (!same)
        ctx.dialogs.message(
            QStringLiteral("两次密码输入不同，系统默认设置为空密码，若要修改密码必须"
                           "登录该用户帐号并选择“密码修改”菜单进行修改！"),
            QStringLiteral("密码错误提示"), Icon::Warning, Buttons::Ok);
    else
        ctx.dialogs.message(AccountTexts::addedReport(name, level, first),
                            QStringLiteral("增加用户完毕"), Icon::None, Buttons::Ok);
}

void AccountPanel::onCmdDelUserClick()
{
    store::SharedState& s = ctx.state;
    const int position = positionOf(CboName1);
    // The shown text and the stored name are both checked against the login name inside remove.
    switch (m_book.remove(position, CboName1->currentText(), s.LoginName)) {
    case AccountBook::Refusal::OwnAccount:
        ctx.dialogs.message(QStringLiteral("不能删除自己的帐号！"), QStringLiteral("删除失败提示"),
                            Icon::None, Buttons::Ok);
        return;
    case AccountBook::Refusal::Guest:
        ctx.dialogs.message(AccountTexts::deleteDescription(AccountTexts::kGuest, {}),
                            QStringLiteral("删除失败提示"), Icon::None, Buttons::Ok);
        return;
    case AccountBook::Refusal::None:
        break;
    }
    // The logged-in account moved up when an account before it was deleted.
    if (s.LoginIndex >= position)
        --s.LoginIndex;
    ctx.dialogs.message(QStringLiteral("成功删除用户！"), QStringLiteral("删除成功"), Icon::None,
                        Buttons::Ok);
    // Re-reads the lists after the message, moving both back to the first account.
    refreshAccountLists();
}

void AccountPanel::onCmdFacultyClick()
{
    // A missing choice counts as the first level, as when adding.
    const QString level =
        AccountTexts::levelName(m_levels->checkedId() < 0 ? 0 : m_levels->checkedId());
    switch (m_book.setLevel(positionOf(CboName2), CboName2->currentText(), ctx.state.LoginName,
                            level)) {
    case AccountBook::Refusal::OwnAccount:
        ctx.dialogs.message(QStringLiteral("不能修改自己帐号的权限！"),
                            QStringLiteral("权限修改失败提示"), Icon::None, Buttons::Ok);
        return;
    case AccountBook::Refusal::Guest:
        ctx.dialogs.message(AccountTexts::levelDescription(AccountTexts::kGuest, {}),
                            QStringLiteral("权限修改失败提示"), Icon::None, Buttons::Ok);
        return;
    case AccountBook::Refusal::None:
        break;
    }
    ctx.dialogs.message(QStringLiteral("成功修改用户权限！"), QStringLiteral("权限修改成功"),
                        Icon::None, Buttons::Ok);
    // The lists are rebuilt so the description shows the new level.
    refreshAccountLists();
}
