#pragma once

#include "forms/Form.h"
#include "paper/CountdownCaption.h"
#include "platform/Dialogs.h"
#include "platform/ProcessWait.h"

class CountdownDisplay;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
namespace store {
struct JournalState;
}

// The exam window, hub of an exam or practice run: its load assembles the paper, CmdBasic starts
// the clock once and opens the question window, CmdEsc ends the run (grading and recording the
// result in exam mode), Tmr1 keeps the countdown in the caption. A hidden task menu opens Word or
// Excel on a task file; the window stays hidden until that program ends.
class Frm_Exam : public Form
{
    Q_OBJECT
public:
    explicit Frm_Exam(Context& context);
    void load() override;

    static QString wordCommandLine(qint32 operatorNo);
    static QString excelCommandLine(qint32 operatorNo);
    // The question before an exam is ended, telling how many questions are still unanswered.
    static QString endQuestion(int unanswered);

    // Opens a task program on a command line and hides this window while it runs; the window
    // comes back when the program ends or cannot be started. Returns at once, so the clocks keep
    // running. One task at a time.
    void startOfficeTask(const QString& commandLine, const QString& programName);

private slots:
    void onCmdBasicClick();
    void onCmdEscClick();
    void onTmr1Tick();
    void onMnuWordClick();
    void onMnuExcelClick();

private:
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* CmdBasic;
    QPushButton* CmdEsc;
    QTimer* Tmr1;
    CountdownDisplay* m_clock; // the time left in large digits, beside the caption
    QMenuBar* MenuBar;
    QMenu* MnuExam;
    QAction* MnuWord;
    QAction* MnuExcel;

    qint32 OperatorNo = 0;                     // number in the task file names
    QString EN;                                // paper label of the last recording
    platform::Answer X = platform::Answer::No; // answer to the end confirmation

    bool examMode() const;
    void runClock();
    void takeUpSitting();
    void beginJournal();
    void openJournal(const store::JournalState& sitting);
    void refusePaper(const base::Error& why);
    void officeTaskEnded();

    platform::TaskProcess* m_task = nullptr;
    int m_ticksSinceTimeNote = 0;

    paper::CountdownCaption m_countdown{paper::CountdownStyle::examWindow()};
};
