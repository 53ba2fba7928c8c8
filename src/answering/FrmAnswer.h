#pragma once

#include "forms/Form.h"
#include "paper/CountdownCaption.h"
#include "paper/Grading.h"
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

private slots:
    // Back to the question of list row `row`; a row outside the list does nothing.
    void jumpToRow(int row);
    void onCmdEscClick();
    void onTmr3Tick();

private:
    QLabel* LblTitle;
    SheetList* LstDisp;
    QLabel* LblResult;
    QLabel* m_counts; // "已答 N 题，未答 M 题，标记 K 题" under the list
    QCheckBox* ChkAnswer;
    QLabel* Label1;
    QTextEdit* Text1;
    QPushButton* CmdEsc;
    QTimer* Tmr3;

    QString RightMark;
    QString WrongMark;
    store::QuestionSlots<QString> ListedKeys;

    void buildRows();
    void showScore();
    void applyKeyVisibility();

    paper::CountdownCaption m_caption;
    paper::CorrectCounts m_correct{};
};
