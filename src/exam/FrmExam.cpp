#include "FrmExam.h"

#include "ExamResult.h"
#include "PaperAssembly.h"
#include "forms/CountdownDisplay.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "paper/AnswerRules.h"
#include "paper/Grading.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/NetworkAddress.h"
#include "platform/ProcessWait.h"
#include "platform/ScreenText.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"
#include "store/ConfigurationRecord.h"
#include "store/ResultsFile.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>

Frm_Exam::Frm_Exam(Context& context) : Form(context, WindowNames::kExam)
{
    platform::scaleToScreen(this, ctx.state.settings.scale);
    Label1 = named(new QLabel(this), "Label1");
    Label2 = named(new QLabel(this), "Label2");
    Label3 = named(new QLabel(this), "Label3");
    CmdBasic = named(new QPushButton(this), "CmdBasic");
    CmdEsc = named(new QPushButton(this), "CmdEsc");
    Tmr1 = named(new QTimer(this), "Tmr1");
    m_clock = new CountdownDisplay(this);
    m_clock->setPointSize(platform::scaledFont(this, 20, platform::Weight::Bold).pointSizeF());
    MenuBar = named(new QMenuBar(this), "MenuBar");
    MnuExam = named(new QMenu(QStringLiteral("WORD/EXCEL试题"), MenuBar), "MnuExam");
    MnuWord = named(new QAction(QStringLiteral("Word试题"), MnuExam), "MnuWord");
    MnuExcel = named(new QAction(QStringLiteral("Excel试题"), MnuExam), "MnuExcel");

    // The task menu exists but stays hidden, and with it the menu bar it would stand on.
    MnuExam->addAction(MnuWord);
    MnuExam->addAction(MnuExcel);
    MenuBar->addMenu(MnuExam);
    MnuExam->menuAction()->setVisible(false);
    MenuBar->setVisible(false);

    Tmr1->setInterval(1000);

    platform::setCaption(Label1, QStringLiteral("Varnelo"));
    Label1->setFont(platform::scaledFont(this, 14, platform::Weight::Bold));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setFont(platform::scaledFont(this, 20, platform::Weight::Bold));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label3->setFont(platform::scaledFont(this, 12));
    Label3->setAlignment(Qt::AlignCenter);
    for (QPushButton* button : {CmdBasic, CmdEsc}) {
        button->setFont(platform::scaledFont(this, 12, platform::Weight::Bold));
        button->setMinimumSize(platform::twipsToPixels(1800, this),
                               platform::twipsToPixels(560, this));
    }
    CmdBasic->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdBasic);
    buttons->addSpacing(platform::twipsToPixels(720, this));
    buttons->addWidget(CmdEsc);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MenuBar);
    layout->setContentsMargins(
        platform::twipsToPixels(540, this), platform::twipsToPixels(360, this),
        platform::twipsToPixels(540, this), platform::twipsToPixels(240, this));
    layout->setSpacing(platform::twipsToPixels(240, this));
    layout->addStretch();
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addWidget(m_clock);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    layout->addWidget(Label1);

    resize(platform::twipsToPixels(8400, this), platform::twipsToPixels(5400, this));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }

    connect(CmdBasic, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Exam::onCmdBasicClick));
    connect(CmdEsc, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Exam::onCmdEscClick));
    connect(Tmr1, &QTimer::timeout, this, guardedSlot(ctx.dialogs, this, &Frm_Exam::onTmr1Tick));
    connect(MnuWord, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, this, &Frm_Exam::onMnuWordClick));
    connect(MnuExcel, &QAction::triggered, this,
            guardedSlot(ctx.dialogs, this, &Frm_Exam::onMnuExcelClick));
}

bool Frm_Exam::examMode() const
{
    return ctx.state.paperConfig.LxKs;
}

void Frm_Exam::load()
{
    store::SharedState& s = ctx.state;
    const bool resuming = s.sittingToResume.has_value();
    if (!resuming) {
        try {
            // The paper's counts may have been changed since the configuration was loaded.
            store::ConfigurationRecord::rereadCounts(s.rsPaper, s.bankPath(), s.paperConfig);
        } catch (const store::StoreError& e) {
            // A record the program cannot read is a bad bank, as at start-up: say why and end.
            ctx.dialogs.failure(e.error(), {}, QStringLiteral("题库错误"));
            ctx.windows.endProgram(1);
            return;
        }
    }

    setWindowTitle(QStringLiteral("Orlivane模拟考试"));
    platform::makeKiosk(this);

    const bool exam = examMode();
    CmdBasic->setText(exam ? QStringLiteral("进入考试") : QStringLiteral("进入练习"));
    CmdEsc->setText(exam ? QStringLiteral("结束考试") : QStringLiteral("结束练习"));
    platform::setCaption(Label2, exam ? s.paperConfig.Biaoti
                                      : s.paperConfig.Biaoti + QStringLiteral("(练习模式)"));
    platform::setCaption(Label3, exam ? QStringLiteral("（进入考试并计时）")
                                      : QStringLiteral("（进入练习并计时）"));

    m_clock->showTime(s, ctx.clock.now(), QString());
    if (resuming) {
        takeUpSitting();
        return;
    }
    const quint64 seed = quint64(ctx.clock.now().toMSecsSinceEpoch());
    if (const auto assembled = AssemblePaper(s, seed); !assembled) {
        refusePaper(assembled.error());
        return;
    }
    if (exam)
        beginJournal();
}

// A sitting continued after the program was gone: its paper, answers and marks go back into the
// arrays as they were (no assembly, the bank is not touched) and its clock goes on from its start.
void Frm_Exam::takeUpSitting()
{
    store::SharedState& s = ctx.state;
    store::JournalState sitting = *s.sittingToResume;
    s.sittingToResume.reset();
    ++sitting.resumes;
    if (sitting.sittingId.isEmpty())
        sitting.sittingId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    store::PaperConfig& c = s.paperConfig;
    c.SCNo = sitting.typeCounts[0];
    c.SMNo = sitting.typeCounts[1];
    c.SJNo = sitting.typeCounts[2];
    c.STNo = sitting.typeCounts[3];
    const int count = std::min(int(sitting.questions.size()), paper::kMaxQuestions);
    for (int i = 0; i < count; ++i) {
        const store::JournalQuestion& q = sitting.questions[i];
        s.QuestionIds[i] = q.questionId;
        s.AnswerKeys[i] = q.answerKey;
        s.ChoiceMasks[i] = q.choiceMask;
        s.FillAnswers[i] = q.fillAnswer;
        s.MarkFlags[i] = q.marked ? store::kMarked : store::kUnmarked;
    }
    s.CurrentQuestion = std::clamp(sitting.currentQuestion, 1, std::max(1, count));
    s.sittingResumed = true;
    if (sitting.countdownStarted && sitting.startTime.isValid()) {
        // The countdown reckons from the start that leaves the time gone as the journal counted
        // it (or as the start shows, when more): a clock set back or forward while the program
        // was gone neither gives time nor shows a negative time as over time. The journal keeps
        // the real start.
        const QDateTime now = ctx.clock.now();
        sitting.usedMs = sitting.timeGoneAt(now);
        s.StartTime = now.addMSecs(-sitting.usedMs);
        s.ClockNow = now;
        runClock();
    }
    openJournal(sitting);
}

// The journal of a freshly assembled exam paper: who sits, the paper in order, no answers yet.
void Frm_Exam::beginJournal()
{
    const store::SharedState& s = ctx.state;
    const store::PaperConfig& c = s.paperConfig;
    store::JournalState sitting;
    sitting.sittingId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sitting.studentNo = s.candidate.StudentNo;
    sitting.studentName = s.candidate.StudentName;
    sitting.paperIndex = s.PaperIndex;
    sitting.paperLabel = ExamResult::paperLabel(s.PaperIndex, c.ZNo);
    sitting.typeCounts = {c.SCNo, c.SMNo, c.SJNo, c.STNo};
    const int count = std::min(c.totalQuestions(), paper::kMaxQuestions);
    for (int i = 0; i < count; ++i) {
        store::JournalQuestion q;
        q.questionId = s.QuestionIds[i];
        q.answerKey = s.AnswerKeys[i];
        sitting.questions.append(q);
    }
    openJournal(sitting);
}

void Frm_Exam::openJournal(const store::JournalState& sitting)
{
    store::SharedState& s = ctx.state;
    const QString path = store::ResultsFile::journalPathFor(
        s.settings.resultsDir, s.candidate.StudentNo, s.candidate.StudentName);
    // The login holds the sitting already; a sitting reached another way is held here.
    if (!s.sittingLock) {
        auto lock = store::SittingLock::take(path, store::SittingLock::kLoginWaitMs);
        if (!lock && lock.error().kind == base::Error::Kind::Busy) {
            ctx.dialogs.failure(lock.error(), {}, QStringLiteral("考试正在进行"),
                                platform::Icon::Warning);
            ctx.windows.endProgram(1);
            return;
        }
        // A lock file that cannot be made costs the guard, never the exam: the journal's own
        // message tells what the folder refuses.
        if (lock)
            s.sittingLock = std::move(*lock);
    }
    s.journal = std::make_unique<store::AnswerJournal>(path, s.settings.dbPassword);
    // A journal that cannot be written costs the crash safety, never the exam: one message, and
    // the answers stay in memory for the results file.
    platform::Dialogs& dialogs = ctx.dialogs;
    s.journal->setFailureHandler([&dialogs](const QString& message) {
        dialogs.message(
            message + QStringLiteral("\r\r考试照常进行，答案都保留着，交卷时成绩照常写入"
                                     "成绩文件。"),
            QStringLiteral("答题记录无法写入"), platform::Icon::Warning, platform::Buttons::Ok);
    });
    s.journal->setMovedHandler([&dialogs](const QString& message) {
        dialogs.message(message + QStringLiteral("\r\r考试照常进行，答案都保留着。"),
                        QStringLiteral("答题记录已重新写入"), platform::Icon::Warning,
                        platform::Buttons::Ok);
    });
    s.journal->begin(sitting);
}

// The bank cannot supply the chosen paper. The counts that fail are the same for every paper of
// the bank, so choosing again cannot help: say why, send the candidate to the teacher and end
// the program, which also gives up its single-instance lock.
void Frm_Exam::refusePaper(const base::Error& why)
{
    ctx.dialogs.failure(why, QStringLiteral("\r请报告老师检查题库。"), QStringLiteral("无法组卷"),
                        platform::Icon::Warning);
    ctx.windows.endProgram(1);
}

void Frm_Exam::onCmdBasicClick()
{
    store::SharedState& s = ctx.state;
    if (!s.CountdownStarted) {
        s.StartTime = s.ClockNow = ctx.clock.now();
        runClock();
        if (s.journal)
            s.journal->setCountdownStarted(s.StartTime);
    }
    ctx.windows.show(WindowNames::kBasic);
    ctx.windows.hide(formName());
}

// The clock runs from StartTime on, for good: the timer ticks and the button continues the run.
void Frm_Exam::runClock()
{
    ctx.state.CountdownStarted = true;
    Tmr1->start(1000);
    CmdBasic->setText(examMode() ? QStringLiteral("继续考试") : QStringLiteral("继续练习"));
    platform::setCaption(Label3, QString());
}

void Frm_Exam::onTmr1Tick()
{
    platform::makeKiosk(this);
    setWindowTitle(tickCountdown(m_countdown));
    m_clock->showTime(ctx.state, ctx.state.ClockNow, m_countdown.notice());
    // The time used reaches the journal with every answer, and at least this often while the
    // candidate only reads.
    constexpr int kTicksPerTimeNote = 30;
    if (ctx.state.journal && ++m_ticksSinceTimeNote >= kTicksPerTimeNote) {
        m_ticksSinceTimeNote = 0;
        ctx.state.journal->noteTimeUsed();
    }
}

void Frm_Exam::onCmdEscClick()
{
    store::SharedState& s = ctx.state;
    if (!examMode()) {
        ctx.windows.endProgram(0);
        return;
    }
    const paper::Grade grade =
        paper::grade(s.paperConfig.asked(), {s.ChoiceMasks, s.FillAnswers, s.AnswerKeys});
    const auto unanswered = std::count_if(grade.answers.begin(), grade.answers.end(),
                                          [](const QString& a) { return paper::isBlank(a); });
    // Ending cannot be undone: 否 is the default, so a stray Enter keeps the exam going.
    X = ctx.dialogs.message(endQuestion(int(unanswered)), QStringLiteral("确定是否结束考试"),
                            platform::Icon::Warning, platform::Buttons::YesNoDefaultNo);
    if (X != platform::Answer::Yes)
        return;

    std::copy(grade.answers.begin(), grade.answers.end(), s.AnswerLetters.begin());
    const auto scores = paper::ExamScores::of(grade.correct, s.paperConfig.points());
    const QString ip = platform::machineIpAddress();
    const store::ResultRow row = ExamResult::rowOf(s, scores, ctx.clock.now(), ip);
    EN = row.paper;
    // The journal notes the row before it is written and is removed after, so that a crash at
    // any moment of the recording ends with the row in the results file exactly once.
    std::optional<store::SittingRecord> sitting;
    if (s.journal) {
        s.journal->setSubmission(row);
        sitting = store::SittingRecord::of(s.journal->state(), row);
    }
    if (const auto recorded = store::RecordResult(row, s.settings, sitting); !recorded) {
        if (s.journal)
            s.journal->clearSubmission(); // not recorded: a crash now resumes the sitting
        // The run goes on with every answer kept, so that the result can be recorded once the
        // cause is mended.
        ctx.dialogs.failure(recorded.error(),
                            QStringLiteral("\r\r考试没有结束，答案都还保留着。请监考老师"
                                           "排除问题后再按“结束考试”。"),
                            QStringLiteral("成绩没有保存"));
        return;
    }
    // The row is on the disk (file and folder synced): the room server gets it next, then the
    // journal may go.
    if (s.resultRecorded && sitting)
        s.resultRecorded(row, *sitting);
    if (s.journal) {
        s.journal->remove();
        s.journal.reset();
    }
    if (s.sittingLock) {
        s.sittingLock->releaseAndRemove();
        s.sittingLock.reset();
    }
    s.closeBank();
    // The candidate sees that the row is stored before the program ends; the box closes itself
    // for a candidate who has already walked away.
    ctx.dialogs.message(QStringLiteral("交卷成功，成绩已保存。"), QStringLiteral("交卷"),
                        platform::Icon::Information, platform::Buttons::OkClosing);
    ctx.windows.endProgram(0);
}

QString Frm_Exam::endQuestion(int unanswered)
{
    if (unanswered <= 0)
        return QStringLiteral("你确定要结束考试，是吗？");
    return QStringLiteral("还有 %1 题没有作答。你确定要结束考试吗？").arg(unanswered);
}

QString Frm_Exam::wordCommandLine(qint32 operatorNo)
{
    return QStringLiteral(
               "C:\\Program Files\\Microsoft Office\\Office\\winword.exe c:\\work\\word") +
           QString::number(operatorNo) + QStringLiteral(".doc");
}

QString Frm_Exam::excelCommandLine(qint32 operatorNo)
{
    return QStringLiteral(
               "C:\\Program Files\\Microsoft Office\\Office\\excel.exe c:\\work\\excel") +
           QString::number(operatorNo) + QStringLiteral(".xls");
}

void Frm_Exam::onMnuWordClick()
{
    startOfficeTask(wordCommandLine(OperatorNo), QStringLiteral("Word"));
}

void Frm_Exam::onMnuExcelClick()
{
    startOfficeTask(excelCommandLine(OperatorNo), QStringLiteral("Excel"));
}

void Frm_Exam::startOfficeTask(const QString& commandLine, const QString& programName)
{
    if (m_task && m_task->isRunning())
        return;
    delete m_task;
    m_task = new platform::TaskProcess(this);
    connect(m_task, &platform::TaskProcess::finished, this,
            guardedSlot(ctx.dialogs, this, &Frm_Exam::officeTaskEnded));
    connect(m_task, &platform::TaskProcess::failedToStart, this,
            guardedSlot(ctx.dialogs, [this, commandLine, programName](const QString& reason) {
                officeTaskEnded();
                ctx.dialogs.message(
                    QStringLiteral("无法启动%1，试题文件没有打开。\r命令：%2\r原因：%3")
                        .arg(programName, commandLine, reason),
                    QString(), platform::Icon::Warning, platform::Buttons::Ok);
            }));
    // Hidden first: a start that fails at once brings the window straight back.
    ctx.windows.hide(formName());
    m_task->start(commandLine);
}

void Frm_Exam::officeTaskEnded()
{
    if (!ctx.windows.isEnding())
        ctx.windows.show(formName());
}
