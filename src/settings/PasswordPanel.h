#pragma once

#include "AccountBook.h"

#include <QWidget>

struct Context;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The password panel of the settings window: the logged-in account changes its own password
// after typing the old one.
class PasswordPanel : public QWidget
{
    Q_OBJECT
public:
    PasswordPanel(Context& context, QWidget* parent);

    // Tool tips and the password character of the three boxes; their texts stay.
    void setUp();

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int loggedInPosition();
    void onCmdPwdClick();

    Context& ctx;
    AccountBook m_book;

    QGroupBox* FrmPwd;
    QLabel* LblPwd[3];
    QLineEdit* TxtPwd1;
    QLineEdit* TxtPwd2;
    QLineEdit* TxtPwd3;
    QPushButton* CmdPwd;
    QPushButton* CmdUserCancel_3;
};
