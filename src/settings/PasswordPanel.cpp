/*
 * Builds the password group box in code and moves the focus from box to box on Enter. On confirm
 * it passes the three texts to AccountBook::changePassword for the logged-in account's position.
 * Each refusal shows a message box and clears only the boxes at fault. Success and Back both emit
 * closeRequested, which the settings window connects to closing itself.
 */
#include "PasswordPanel.h"

#include "forms/Context.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "platform/Dialogs.h"
#include "store/SharedState.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Buttons;
using platform::Icon;

PasswordPanel::PasswordPanel(Context& context, QWidget* parent)
    : QWidget(parent), ctx(context), m_book(context.state)
{
    setObjectName(QStringLiteral("Pic1"));
    FrmPwd = namedControl<QGroupBox>(this, "FrmPwd");
    FrmPwd->setTitle(QStringLiteral("密码修改"));
    TxtPwd1 = namedControl<QLineEdit>(FrmPwd, "TxtPwd1");
    TxtPwd2 = namedControl<QLineEdit>(FrmPwd, "TxtPwd2");
    TxtPwd3 = namedControl<QLineEdit>(FrmPwd, "TxtPwd3");
    CmdPwd = namedControl<QPushButton>(FrmPwd, "CmdPwd");
    CmdUserCancel_3 = namedControl<QPushButton>(FrmPwd, "CmdUserCancel_3");
    CmdPwd->setText(QStringLiteral("确认"));
    CmdUserCancel_3->setText(QStringLiteral("返回"));
    CmdPwd->setAutoDefault(true);
    CmdUserCancel_3->setAutoDefault(true);

    // The captions are UTF-8 literals, turned into QStrings with fromUtf8.
    const char* const captions[] = {"旧口令：", "新口令：", "确认口令："};
    QLineEdit* const boxes[] = {TxtPwd1, TxtPwd2, TxtPwd3};
    auto* fields = new QFormLayout;
    for (int i = 0; i < 3; ++i) {
        LblPwd[i] = namedControl<QLabel>(FrmPwd, QStringLiteral("LblPwd_%1").arg(i));
        LblPwd[i]->setText(QString::fromUtf8(captions[i]));
        LblPwd[i]->setBuddy(boxes[i]);
        // The accessible name is copied from the caption, so a screen reader names each box.
        boxes[i]->setAccessibleName(LblPwd[i]->text());
        // setUp sets the password echo again each time the panel is shown.
        boxes[i]->setEchoMode(QLineEdit::Password);
        // The panel filters each box's events so that a click selects the box's text.
        boxes[i]->installEventFilter(this);
        fields->addRow(LblPwd[i], boxes[i]);
    }
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CmdPwd);
    buttons->addWidget(CmdUserCancel_3);
    buttons->addStretch();
    auto* inside = new QHBoxLayout(FrmPwd);
    inside->addLayout(fields, 1);
    inside->addSpacing(12);
    inside->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(FrmPwd);

    connect(TxtPwd1, &QLineEdit::returnPressed, this, [this] { TxtPwd2->setFocus(); });
    connect(TxtPwd2, &QLineEdit::returnPressed, this, [this] { TxtPwd3->setFocus(); });
    // CmdPwd has autoDefault set, so the next Enter on it clicks it. Typing the three entries and
    // pressing Enter four times confirms the change.
    connect(TxtPwd3, &QLineEdit::returnPressed, this, [this] { CmdPwd->setFocus(); });
    connect(CmdPwd, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &PasswordPanel::onCmdPwdClick));
    // Back only asks to close and leaves the typed texts in the boxes.
    connect(CmdUserCancel_3, &QPushButton::clicked, this, &PasswordPanel::closeRequested);
}

void PasswordPanel::setUp()
{
    // setUp sets only the tool tips and the echo mode; the box texts are kept.
    TxtPwd1->setToolTip(QStringLiteral("点击这里输入原密码"));
    TxtPwd2->setToolTip(QStringLiteral("点击这里输入新密码"));
    TxtPwd3->setToolTip(QStringLiteral("点击这里再次输入新密码"));
    for (QLineEdit* box : {TxtPwd1, TxtPwd2, TxtPwd3})
        box->setEchoMode(QLineEdit::Password);
}

bool PasswordPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A click into a box selects its whole text.
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            box->selectAll();
    // The event is passed on, so the box still handles the release itself. The selection comes
    // after the press has placed the cursor.
    return QWidget::eventFilter(watched, event);
}

// The account chosen at login. Its place follows the login list; should the accounts have
// changed since, the account of the logged-in name is taken.
int PasswordPanel::loggedInPosition()
{
    const store::SharedState& s = ctx.state;
    // LoginIndex counts from 0 in the login list, while the book counts from 1. LoginIndex 2 gives
    // position 3, and a negative index gives 1.
    const int listed = s.LoginIndex >= 0 ? s.LoginIndex + 1 : 1;
    // The position is trusted only if the account there still has the logged-in name.
    if (listed <= m_book.count() && m_book.at(listed).name == s.LoginName)
        return listed;
    const int named = m_book.positionOf(s.LoginName);
    // A non-positive result from positionOf falls back to the listed position.
    return named > 0 ? named : listed;
}

void PasswordPanel::onCmdPwdClick()
{
    switch (m_book.changePassword(loggedInPosition(), TxtPwd1->text(), TxtPwd2->text(),
                                  TxtPwd3->text())) {
    case AccountBook::PasswordChange::WrongOld:
        ctx.dialogs.message(QStringLiteral("原密码输入错误，请重新输入！"),
                            QStringLiteral("密码修改错误提示"), Icon::Warning, Buttons::Ok);
        // Only the old password box is cleared, so the new entries stay.
        TxtPwd1->clear();
        return;
    case AccountBook::PasswordChange::EntriesDiffer:
        ctx.dialogs.message(QStringLiteral("两次密码输入不同，请重新输入！"),
                            QStringLiteral("密码错误提示"), Icon::Warning, Buttons::Ok);
        // Both new entries are cleared, so that they are typed again as a pair.
        TxtPwd2->clear();
        TxtPwd3->clear();
        return;
    case AccountBook::PasswordChange::Changed:
        break;
    }
    // The success message is shown before closing, and a Changed result is the only path that
    // reaches it.
    ctx.dialogs.message(QStringLiteral("密码修改成功"), QStringLiteral("密码修改完毕"), Icon::None,
                        Buttons::Ok);
    emit closeRequested();
}
