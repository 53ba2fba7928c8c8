#pragma once

#include "forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The paper composition window: how many single-choice, multiple-choice and true/false questions
// a paper holds, and whether the answers are shown during the exam. Both exits return to the
// start window and destroy this window.
class Frm_Paper : public Form
{
    Q_OBJECT
public:
    explicit Frm_Paper(Context& context);
    void load() override;

private:
    void placeControls();
    void placeButtons(int topTwips);
    void onCmdMarkDispClick();
    void onCmdSNoClick();
    void onCmdBackClick();
    void refuse(const QString& text, bool selectFirstCount);
    void returnToStart();
    void showStoredRecord();

    QLabel* LblHint;
    QLabel* LblSNo[3];
    QLineEdit* TxtSNo;
    QLineEdit* TxtMNo;
    QLineEdit* TxtJNo;
    QCheckBox* ChkAnswer;
    QPushButton* CmdMarkDisp;
    QListWidget* LstMark;
    QPushButton* CmdSNo;
    QPushButton* CmdBack;

    bool MarkListShown = false;
};
