#pragma once

#include "forms/Form.h"

class QComboBox;
class QLabel;
class QPushButton;

// The paper-selection window: tells the candidate what the mode and the papers hold and takes
// the choice of a fixed paper or the random paper.
class Frm_Index : public Form
{
    Q_OBJECT
public:
    explicit Frm_Index(Context& context);
    void load() override;

private slots:
    void onCmdEnterClick();

private:
    QLabel* Label3;
    QLabel* LblTip;
    QLabel* Label1;
    QComboBox* CboChoose;
    QPushButton* CmdEnter;
    QLabel* Label2;
};
