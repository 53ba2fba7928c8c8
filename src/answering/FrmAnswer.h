#pragma once

#include "app/Form.h"
#include "store/CountdownCaption.h"
#include "store/SharedState.h"

#include <array>

class QCheckBox;
class QLabel;
class QTextEdit;
class QPushButton;
class QTimer;
class SheetList;

// The answer sheet: every question of the paper in one row, in three columns of 25 rows; in
// practice mode with keys, right/wrong signs and the score. Created afresh on every opening and
// unloaded whenever it is left.
class Frm_Answer : public Form
{
    Q_OBJECT
public:
    explicit Frm_Answer(Context& context);
    void load() override;

    QLabel* LblTitle;
    SheetList* LstDisp;
    QLabel* LblResult;
    QCheckBox* ChkAnswer;
    QLabel* Label1;
    QTextEdit* Text1;
    QPushButton* CmdEsc;
    QTimer* Tmr3;

    QString RightMark;
    QString WrongMark;
    QuestionSlots<QString> ListedKeys;
    int SCRight = 0, SMRight = 0, SJRight = 0, STRight = 0;

public slots:
    // Back to the question of list row `row`; a row outside the list does nothing.
    void jumpToRow(int row);
    void onCmdEscClick();
    void onTmr3Tick();

private:
    void buildRows();
    void showScore();
    void applyKeyVisibility();

    CountdownCaption m_caption;
};
