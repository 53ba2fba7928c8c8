#pragma once

#include "forms/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The administrator login: an account from the list of all accounts and its password open the
// question-bank editor. After a login the window stays loaded and hidden, holding the account.
class Frm_Access : public Form
{
    Q_OBJECT
public:
    explicit Frm_Access(Context& context);
    void load() override;

public slots:
    void CmdEnter_Click();
    void CmdBack_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillAccountList();
    void refuse(const QString& text);

    QLabel* Label1;
    QComboBox* CboName;
    QLabel* Label2;
    QLineEdit* TxtPwd;
    QPushButton* CmdEnter;
    QPushButton* CmdBack;
};
