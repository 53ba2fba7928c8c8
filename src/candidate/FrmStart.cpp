#include "FrmStart.h"

#include "CandidateTexts.h"
#include "SecondCopy.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/ScreenText.h"
#include "platform/Twips.h"
#include "platform/UsbStorage.h"
#include "platform/WindowStyle.h"
#include "store/AnswerJournal.h"
#include "store/LoadConfiguration.h"
#include "store/ResultsFile.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A transparent picture: the window shows no icon of its own.
QIcon emptyIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

} // namespace

Frm_Start::Frm_Start(Context& context) : Form(context, WindowNames::kStart)
{
    // The same scale as the exam windows: one size of text for the whole run.
    platform::scaleWithScreen(this, ctx.state.settings.scale);
    Label2 = namedControl<QLabel>(this, "Label2");
    Label5 = namedControl<QLabel>(this, "Label5");
    Label3 = namedControl<QLabel>(this, "Label3");
    Text1 = namedControl<QLineEdit>(this, "Text1");
    Label4 = namedControl<QLabel>(this, "Label4");
    Text2 = namedControl<QLineEdit>(this, "Text2");
    CmdStart = namedControl<QPushButton>(this, "CmdStart");
    Command1 = namedControl<QPushButton>(this, "Command1");
    Label1 = namedControl<QLabel>(this, "Label1");

    platform::setCaption(Label2, QStringLiteral("理论题训练及模拟考试"));
    platform::setCaption(Label5, QStringLiteral("进入考试前，请先正确输入你的学号和姓名"));
    platform::setCaption(Label3, QStringLiteral("学号："));
    platform::setCaption(Label4, QStringLiteral("姓名："));
    CmdStart->setText(QStringLiteral("登录"));
    Command1->setText(QStringLiteral("退出"));
    platform::setCaption(Label1, QStringLiteral("Varnelo"));

    Label3->setBuddy(Text1);
    Label4->setBuddy(Text2);
    Text1->setAccessibleName(Label3->text());
    Text2->setAccessibleName(Label4->text());

    Label2->setFont(platform::scaledFont(this, 18, platform::Weight::Bold));
    Label2->setAlignment(Qt::AlignCenter);
    Label5->setAlignment(Qt::AlignCenter);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1->setMinimumWidth(platform::scaledPixels(this, 220));
    CmdStart->setDefault(true);

    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->setFormAlignment(Qt::AlignHCenter);
    fields->addRow(Label3, Text1);
    fields->addRow(Label4, Text2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdStart);
    buttons->addSpacing(platform::scaledPixels(this, 24));
    buttons->addWidget(Command1);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(platform::scaledMargins(this, 36, 24, 36, 16));
    layout->setSpacing(platform::scaledPixels(this, 14));
    layout->addWidget(Label2);
    layout->addWidget(Label5);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(Label1);

    connect(CmdStart, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Start::onCmdStartClick));
    connect(Command1, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Start::onCommand1Click));
    // Enter in either box logs in, as the default button of the window.
    connect(Text1, &QLineEdit::returnPressed, CmdStart, &QPushButton::click);
    connect(Text2, &QLineEdit::returnPressed, CmdStart, &QPushButton::click);
}

void Frm_Start::load()
{
    setWindowTitle(QStringLiteral("Orlivane"));
    setWindowIcon(emptyIcon());

    adjustSize();
    // In the middle of the screen, as the other candidate windows are.
    QRect frame = rect();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());

    platform::makeKiosk(this);
    // A sitting chosen before "重新登录" is not continued by another login, nor held.
    ctx.state.sittingToResume.reset();
    if (!ctx.state.journal)
        ctx.state.sittingLock.reset();

    // The load that opens the bank shows its title; a later load (a candidate's new login) keeps
    // the initial text. In a run started for administration the administration opened the bank,
    // so every load of this window shows the title.
    const bool opensBank = !ctx.state.ConfigLoaded;
    if (opensBank) {
        if (!loadBank())
            return;
        ctx.state.ConfigLoaded = true;
    }
    if (opensBank || ctx.state.settings.adminFirst)
        platform::setCaption(Label2, ctx.state.paperConfig.Biaoti);

    if (ctx.state.paperConfig.LxKs) {
        ctx.windows.show(formName());
        Text1->setFocus();
    } else {
        ctx.windows.show(WindowNames::kIndex);
        ctx.windows.hide(formName());
    }
}

bool Frm_Start::loadBank()
{
    try {
        store::LoadConfiguration(ctx.state);
        return true;
    } catch (const store::StoreError& error) {
        // Without a question bank there is nothing to offer: say why and end.
        ctx.dialogs.failure(error.error(), {}, QStringLiteral("题库错误"));
        ctx.windows.endProgram(1);
        return false;
    }
}

void Frm_Start::onCmdStartClick()
{
    platform::disableUsbStorage();

    if (Text1->text().isEmpty() || Text2->text().isEmpty()) {
        ctx.dialogs.message(QStringLiteral("请键入你的学号和姓名！"),
                            QStringLiteral("键入学号和姓名，登录考试"), platform::Icon::Warning,
                            platform::Buttons::Ok);
        return;
    }
    // The box repeats what it asks to check; it is kept clear of the two boxes as well.
    if (ctx.dialogs.message(QStringLiteral("请核对键入的学号和姓名，确认是正确的吗？\r\r学号：") +
                                Text1->text() + QStringLiteral("\r姓名：") + Text2->text(),
                            QStringLiteral("确认试题"), platform::Icon::Warning,
                            platform::Buttons::YesNo) != platform::Answer::Yes)
        return;

    if (takeUpJournal(Text1->text(), Text2->text()))
        return;
    ctx.state.candidate.StudentNo = Text1->text();
    ctx.state.candidate.StudentName = Text2->text();
    ctx.windows.show(WindowNames::kIndex);
    ctx.windows.unload(formName());
}

bool Frm_Start::takeUpJournal(const QString& studentNo, const QString& studentName)
{
    store::SharedState& s = ctx.state;
    const QString path =
        store::ResultsFile::journalPathFor(s.settings.resultsDir, studentNo, studentName);
    // One sitting, one program: the candidate's sitting is held from here until its row is
    // recorded. Only another program holding it refuses the login; a folder that cannot take the
    // lock file is told by the journal's own message later.
    s.sittingLock.reset();
    QDir().mkpath(s.settings.resultsDir);
    if (auto lock = store::SittingLock::take(path, store::SittingLock::kLoginWaitMs)) {
        s.sittingLock = std::move(*lock);
    } else if (lock.error().kind == base::Error::Kind::Busy) {
        ctx.dialogs.failure(lock.error(), {}, QStringLiteral("考试正在进行"),
                            platform::Icon::Warning);
        emptyBoxes();
        return true;
    }
    const auto settledHere = [&] {
        s.sittingLock.reset();
        emptyBoxes();
        return true;
    };
    if (!QFileInfo(path).isFile())
        return false;
    store::JournalState sitting;
    try {
        sitting = store::AnswerJournal::read(path, s.settings.dbPassword);
    } catch (const store::StoreError& e) {
        // Nothing is lost: the file stays as it is, and the proctor is told how to set it aside.
        ctx.dialogs.failure(
            e.error(),
            QStringLiteral("\r\r这份答题记录保持原样。请监考老师运行\r"
                           "orlivane-bank results journals --set-aside \"%1\"\r"
                           "把它移到一边（文件保留，改名为 .bad），然后考生再登录。")
                .arg(QDir::toNativeSeparators(path)),
            QStringLiteral("答题记录无法读取"));
        return settledHere();
    }

    if (sitting.submitting()) {
        // The exam was ended and its row was being recorded: finish that, without asking.
        // The room server's outbox gets the row before the journal goes, as at 结束考试.
        if (const auto done = store::completeRecording(path, sitting, s.settings, s.resultRecorded);
            !done) {
            ctx.dialogs.failure(done.error(),
                                QStringLiteral("\r\r答题记录保持原样，下次登录时再保存。"),
                                QStringLiteral("成绩没有保存"));
        } else {
            ctx.dialogs.message(QStringLiteral("你上次结束考试时的成绩已经保存到成绩文件“%1”。")
                                    .arg(QDir::toNativeSeparators(store::ResultsFile::pathFor(
                                        s.settings.resultsDir, studentNo, studentName))),
                                QStringLiteral("考试已经结束"), platform::Icon::Information,
                                platform::Buttons::Ok);
        }
        // A sitting that is over leaves no lock file behind.
        if (s.sittingLock && !QFileInfo::exists(path))
            s.sittingLock->releaseAndRemove();
        return settledHere();
    }

    const platform::Answer answer = ctx.dialogs.message(
        QStringLiteral(
            "你有一场没有完成的考试：%1，已经答了 %2 题（共 %3 题）。\r要继续这场考试吗？")
            .arg(sitting.paperLabel)
            .arg(sitting.answeredCount())
            .arg(sitting.questions.size()),
        QStringLiteral("继续考试"), platform::Icon::Warning, platform::Buttons::YesNo);
    if (answer != platform::Answer::Yes)
        return settledHere();

    // The paper selection is skipped; its load's work is done here.
    if (endIfAnotherCopyRuns(ctx))
        return settledHere();
    s.candidate.StudentNo = studentNo;
    s.candidate.StudentName = studentName;
    s.PaperIndex = sitting.paperIndex;
    const CandidateTexts::Duration duration = CandidateTexts::durationOf(s.paperConfig.JSsj);
    s.DurationHours = duration.hours;
    s.DurationMinutes = duration.minutes;
    s.DurationText = duration.text;
    s.sittingToResume = sitting;
    // The proctor still gives the start password.
    ctx.windows.show(WindowNames::kMima);
    ctx.windows.unload(formName());
    return true;
}

void Frm_Start::emptyBoxes()
{
    Text1->clear();
    Text2->clear();
    Text1->setFocus();
}

void Frm_Start::onCommand1Click()
{
    ctx.windows.endProgram(0);
}
