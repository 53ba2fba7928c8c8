#pragma once

#include "forms/Form.h"
#include "paper/AnswerRules.h"
#include "paper/CountdownCaption.h"
#include "paper/QuestionType.h"

#include <array>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class CountdownDisplay;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;

// The question window: one question of the paper at a time, with the answer controls of its
// type, navigation, the mark box and the countdown in the caption. Loaded once, then only hidden
// and shown.
class Frm_Basic : public Form
{
    Q_OBJECT
public:
    explicit Frm_Basic(Context& context);
    void load() override;

    // Shows or hides the correct answer under the question.
    void setKeyVisible(bool visible);
    // The answer sheet's jump: shows the window with question `number` as reached from the
    // sheet, the correct answer shown or hidden.
    void jumpTo(int number, bool keyVisible);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onCmdNextClick();
    void onCmdPreviousClick();
    void onCmdOverClick();
    void onTmr2Tick();
    void journalShownAnswer();
    void onAnswerChanged();

private:
    // How a question is reached: by this window's own buttons, or by the answer sheet's jump,
    // which captions the true/false choices "正 确"/"错 误", indents a fill-in key by one space,
    // restores a single choice only from a valid mask and leaves the text box's enabled state
    // and tab order alone.
    enum class Arrival { Navigation, FromSheet };
    // Whether the control set of the question's type is laid out anew (the type changed).
    enum class Controls { Keep, Switch };

    // Display routines of the question CurrentQuestion.
    void ShowSingleChoice(Arrival arrival = Arrival::Navigation);
    void ShowMultipleChoice(Arrival arrival = Arrival::Navigation);
    void ShowTrueFalse(Arrival arrival = Arrival::Navigation);
    void ShowFillIn(Arrival arrival = Arrival::Navigation);

    // Make the answer controls of one type the visible group and set the heading.
    void LayoutSingleChoice();
    void LayoutMultipleChoice();
    void LayoutTrueFalse();
    void LayoutFillIn(Arrival arrival = Arrival::Navigation);

    // Copy the controls into the shared arrays.
    // The mask of the choice answer on screen, as paper::shownAnswerMask takes it.
    std::optional<quint8> shownMask(paper::QuestionType type) const;
    void storeShownChoice(paper::QuestionType type); // single, multiple choice, true/false
    void StoreFillIn();
    void StoreMark();
    void RestoreMark();

    // Puts the single- and multiple-choice controls back as at load: style, geometry, cleared,
    // the check boxes hidden.
    void resetChoiceControls();
    // Shows CurrentQuestion with the display and layout routines of its type, as reached from
    // the answer sheet.
    void showFromSheet();

    QLabel* LblSubject;
    QLabel* LblHint;
    std::array<QRadioButton*, 4> OptA;
    std::array<QCheckBox*, 5> ChkA;
    std::array<QRadioButton*, 2> OptJA;
    QLineEdit* TCtext;
    QLabel* LblKey;
    QLabel* LblHint2;
    QCheckBox* ChkMark;
    QPushButton* CmdPrevious;
    QPushButton* CmdNext;
    QPushButton* CmdOver;
    QTimer* Tmr2;
    CountdownDisplay* m_clock;    // the time left in large digits, beside the caption
    QScrollArea* m_subjectScroll; // the question text scrolls when it is longer than its place
    QScrollArea* m_answerArea;    // the grey box below its heading, holding the options
    QWidget* m_answerContent;

    paper::QuestionType typeOfCurrent() const;
    void storeCurrent(paper::QuestionType type);
    // The display routine of the type for CurrentQuestion, followed by the type's layout
    // routine when the controls of another type were the visible group.
    void showQuestion(paper::QuestionType type, Controls controls,
                      Arrival arrival = Arrival::Navigation);
    // Moves rsSubjects to the record of CurrentQuestion; false when the paper names no record.
    bool locateCurrent(paper::QuestionType type);
    QString field(bool located, const char* name) const;
    void showTexts(paper::QuestionType type, bool located, Arrival arrival);
    void setGroupVisible(paper::QuestionType type);
    void restoreSingleChoice(bool exactMasksOnly);
    void restoreTrueFalse(bool strict);
    void placeChoiceControls();
    // Lays the options of both choice groups out in the answer area, each as tall as its wrapped
    // caption needs and none above its own place; what does not fit the grey box scrolls.
    void arrangeOptions();
    // Puts the fill-in box on the line of its prompt in the heading, right of the prompt.
    void placeFillInBox();
    void clearGroup(QButtonGroup* group);
    void showFillInBox(Arrival arrival);
    void boundaryMessage(const QString& text);
    // The option buttons of the question on screen, in order; none for a fill-in question.
    QList<QAbstractButton*> shownOptions() const;
    // Puts the keyboard focus where the answer is given: the chosen option, else the first, or the
    // fill-in box.
    void focusAnswer();

    // The question on screen goes to the answer journal: its answer as the controls show it,
    // its mark; and the number of the question after a move.
    void journalMove();
    QTimer* m_fillPause; // the fill-in text goes to the journal this long after the last key
    // True while the window itself puts a question's answer and mark into the controls.
    bool m_showing = false;

    QButtonGroup* m_optAGroup;
    QButtonGroup* m_optJAGroup;
    paper::CountdownCaption m_caption;
};
