#pragma once

#include "app/Form.h"
#include "platform/Dialogs.h"
#include "platform/ProcessWait.h"
#include "store/CountdownCaption.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

// The exam window, hub of an exam or practice run: its load assembles the paper, CmdBasic starts
// the clock once and opens the question window, CmdEsc ends the run (grading and recording the
// result in exam mode), Tmr1 keeps the countdown in the caption. A hidden task menu opens Word or
// Excel on a task file and waits until that program ends.
class Frm_Exam : public Form
{
    Q_OBJECT
public:
    explicit Frm_Exam(Context& context);
    void load() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* CmdBasic;
    QPushButton* CmdEsc;
    QTimer* Tmr1;
    QMenuBar* MenuBar;
    QMenu* MnuExam;
    QAction* MnuWord;
    QAction* MnuExcel;

    qint32 OperatorNo = 0;                     // number in the task file names
    QString EN;                                // paper label of the last recording
    platform::Answer X = platform::Answer::No; // answer to the end confirmation

    // The over-time notice at the end of the caption: the message, " ", or empty before any.
    const QString& x1() const { return m_countdown.notice(); }

    static QString wordCommandLine(qint32 operatorNo);
    static QString excelCommandLine(qint32 operatorNo);

    // Opens a task program on a command line and hides this window while it runs; the window
    // comes back when the program ends or cannot be started. Returns at once, so the clocks keep
    // running. One task at a time.
    void startOfficeTask(const QString& commandLine, const QString& programName);

public slots:
    void CmdBasic_Click();
    void CmdEsc_Click();
    void onTmr1Tick();
    void MnuWord_Click();
    void MnuExcel_Click();

private:
    bool examMode() const;
    void backToPaperSelection(const QString& why);
    void officeTaskEnded();

    platform::TaskProcess* m_task = nullptr;

    CountdownCaption m_countdown{CountdownStyle::examWindow()};
};
