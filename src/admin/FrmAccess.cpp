/*
 * Implements the administrator login window. On each showing it fills an editable combo with the
 * bank's account names, and on login it checks the entered password for the chosen account through
 * AdminLogin. When the login is accepted, it stores the account's Faculty, index and name in the
 * shared state and switches to the edit window. Combo index i maps to recordset position i + 1, so
 * the list has to follow the recordset's order. load opens the bank itself when nothing has loaded
 * it and ends the program on a store error.
 */
#include "FrmAccess.h"

#include "AdminLogin.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "platform/Dialogs.h"
#include "platform/WindowStyle.h"
#include "store/LoadConfiguration.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

Frm_Access::Frm_Access(Context& context) : Form(context, WindowNames::kAccess)
{
    Label1 = namedControl<QLabel>(this, "Label1");
    CboName = namedControl<QComboBox>(this, "CboName");
    Label2 = namedControl<QLabel>(this, "Label2");
    TxtPwd = namedControl<QLineEdit>(this, "TxtPwd");
    CmdEnter = namedControl<QPushButton>(this, "CmdEnter");
    CmdBack = namedControl<QPushButton>(this, "CmdBack");

    Label1->setText(QStringLiteral("登录名："));
    Label2->setText(QStringLiteral("密码："));
    CmdEnter->setText(QStringLiteral("登录"));
    CmdBack->setText(QStringLiteral("返回"));

    // The list is editable, but what is typed is never added to it or completed from it: a login
    // without a chosen list item acts on the first account.
    CboName->setEditable(true);
    CboName->setInsertPolicy(QComboBox::NoInsert);
    CboName->setCompleter(nullptr);
    CboName->setEditText(QStringLiteral("登录名"));
    CboName->setMinimumWidth(220);
    CboName->setMinimumContentsLength(12);
    CboName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label1->setBuddy(CboName);
    Label2->setBuddy(TxtPwd);
    CboName->setAccessibleName(QStringLiteral("登录名"));
    TxtPwd->setAccessibleName(QStringLiteral("密码"));
    TxtPwd->setEchoMode(QLineEdit::Password);
    // The filter handles Return, Enter and double-click in the password field; see eventFilter.
    TxtPwd->installEventFilter(this);
    CmdEnter->setAutoDefault(true);
    CmdBack->setAutoDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0, Qt::AlignRight);
    fields->addWidget(CboName, 0, 1);
    fields->addWidget(Label2, 1, 0, Qt::AlignRight);
    fields->addWidget(TxtPwd, 1, 1);
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(12);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdEnter);
    buttons->addSpacing(24);
    buttons->addWidget(CmdBack);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 24, 30, 20);
    layout->setSpacing(18);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Typing into the text field leaves no list item chosen.
    connect(CboName->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Nothing to undo while no item is chosen.
        if (CboName->currentIndex() < 0)
            return;
        const int cursor = CboName->lineEdit()->cursorPosition();
        const QSignalBlocker block(CboName);
        // Setting the index to -1 clears the edit text, so the typed text and the cursor position
        // are put back right after. Signals are blocked while this happens.
        CboName->setCurrentIndex(-1);
        CboName->setEditText(text);
        CboName->lineEdit()->setCursorPosition(cursor);
    });
    connect(CmdEnter, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Access::CmdEnter_Click));
    connect(CmdBack, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Access::CmdBack_Click));
}

void Frm_Access::load()
{
    setWindowTitle(QStringLiteral("题库登录"));
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));
    platform::StripWindowButtons(this);

    // A StoreError shows a message and ends the program with code 1. The early return skips
    // sizing, and ConfigLoaded stays false.
    if (!ctx.state.ConfigLoaded) {
        // Started for administration: the bank is opened here instead of by the start window.
        try {
            store::LoadConfiguration(ctx.state);
        } catch (const store::StoreError& error) {
            ctx.dialogs.message(error.message(), QStringLiteral("题库错误"), platform::Icon::Error,
                                platform::Buttons::Ok);
            ctx.windows.endProgram(1);
            return;
        }
        ctx.state.ConfigLoaded = true;
    }

    // The window is fixed to its size hint and centred on the available area of its screen.
    adjustSize();
    setFixedSize(sizeHint());
    QRect frame = rect();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

void Frm_Access::showEvent(QShowEvent* event)
{
    // Each showing (the first one and every one through "重新登录") starts afresh: every account
    // once in the list, none chosen, the password box empty. Coming back from a message box of
    // this window is no new showing and keeps what was typed.
    Form::showEvent(event);
    fillAccountList();
    TxtPwd->clear();
    TxtPwd->setFocus();
}

void Frm_Access::fillAccountList()
{
    CboName->clear();
    store::Recordset& users = ctx.state.rsUsers;
    // The list takes the smaller of UserCount and the record count, or 0 if the recordset is
    // closed: UserCount 3 with 2 records lists 2 names.
    const int n = users.isOpen() ? std::min(ctx.state.UserCount, users.recordCount()) : 0;
    // With no accounts, login is disabled and a warning is shown; the list and the name field stay
    // empty.
    if (n <= 0) {
        CboName->setEditText(QString());
        CmdEnter->setEnabled(false);
        ctx.dialogs.message(QStringLiteral("题库中没有任何管理员账户，无法登录。"),
                            QStringLiteral("登录错误"), platform::Icon::Warning,
                            platform::Buttons::Ok);
        return;
    }
    CmdEnter->setEnabled(true);
    users.moveFirst();
    // The first name is shown as text with no item chosen; CmdEnter_Click then falls back to index
    // 0, which is this account.
    const QString first = users.text(QStringLiteral("UserName"));
    QStringList names;
    for (int i = 0; i < n; ++i) {
        names << users.text(QStringLiteral("UserName"));
        users.moveNext();
    }
    // The field is wide enough for the longest account name.
    int longest = 12;
    for (const QString& name : names)
        longest = std::max(longest, int(name.size()));
    CboName->setMinimumContentsLength(std::min(longest, 40));
    // The window is refitted because the combo's minimum width may have changed.
    setFixedSize(sizeHint());
    // The combo's own signals stay blocked while items are added and the choice is cleared.
    const QSignalBlocker block(CboName);
    CboName->addItems(names);
    CboName->setCurrentIndex(-1);
    CboName->setEditText(first);
}

void Frm_Access::CmdEnter_Click()
{
    if (CboName->count() == 0)
        return;
    // With no item chosen, the first account is used whatever text was typed.
    if (CboName->currentIndex() < 0)
        CboName->setCurrentIndex(0);
    const int index = CboName->currentIndex();
    store::Recordset& users = ctx.state.rsUsers;
    // Recordset positions start at 1, so combo index 0 is position 1.
    users.setAbsolutePosition(index + 1);

    // The paper configuration's LxKs is passed as the exam-mode flag.
    switch (AdminLogin::check(users.value(QStringLiteral("userpassword")), TxtPwd->text(),
                              ctx.state.paperConfig.LxKs)) {
    case AdminLogin::Outcome::WrongPassword:
        refuse(QStringLiteral("密码输入错误，请重新输入！"));
        return;
    case AdminLogin::Outcome::NoPasswordInExamMode:
        refuse(QStringLiteral("该账户没有设置密码，考试模式下不能登录。"));
        return;
    case AdminLogin::Outcome::Accepted:
        break;
    }
    ctx.state.CurrentFaculty = users.text(QStringLiteral("Faculty"));
    ctx.state.LoginIndex = index;
    // After the fallback to index 0, currentText is the chosen item's name.
    ctx.state.LoginName = CboName->currentText();
    ctx.windows.show(WindowNames::kEdit);
    // The edit window is shown before this one is hidden.
    ctx.windows.hide(formName());
}

void Frm_Access::refuse(const QString& text)
{
    ctx.dialogs.message(text, QStringLiteral("登录错误"), platform::Icon::Warning,
                        platform::Buttons::Ok);
    // Selecting the whole password means the next keystrokes replace it.
    TxtPwd->setFocus();
    TxtPwd->setSelection(0, int(TxtPwd->text().size()));
}

void Frm_Access::CmdBack_Click()
{
    ctx.windows.show(WindowNames::kIndex);
    // This form is unloaded rather than hidden, unlike after a successful login.
    ctx.windows.unload(formName());
}

bool Frm_Access::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtPwd) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Return or Enter is consumed and only moves focus to the login button; it does not
            // log in by itself.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                CmdEnter->setFocus(Qt::OtherFocusReason);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // A double-click selects the whole password and is consumed; every other event goes to
            // the base filter.
            TxtPwd->selectAll();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
