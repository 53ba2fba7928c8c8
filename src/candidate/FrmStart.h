#pragma once

#include "forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The start window: loads the question bank unless it is loaded already, shows the bank's title,
// then takes the candidate's number and name (exam mode) or passes straight on to the paper
// selection (practice mode).
class Frm_Start : public Form
{
    Q_OBJECT
public:
    explicit Frm_Start(Context& context);
    void load() override;

private slots:
    void onCmdStartClick();
    void onCommand1Click();

private:
    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label3;
    QLineEdit* Text1;
    QLabel* Label4;
    QLineEdit* Text2;
    QPushButton* CmdStart;
    QPushButton* Command1;
    QLabel* Label1;

    bool loadBank();
    // The number and name have an answer journal: a sitting to continue or a recording to
    // finish. True when the login was settled here.
    bool takeUpJournal(const QString& studentNo, const QString& studentName);
    void emptyBoxes();
};
