/*
 * Runs the paper-selection window. The constructor builds the layout from named controls at the
 * run's shared scale and routes the button through a guarded slot. load first ends the run if
 * another copy is running. It then stores the countdown pieces in shared state and fills in the
 * mode text and the paper list. The click confirms the choice and stores PaperIndex. It then moves
 * on to the start-password window in exam mode, or straight to the exam in practice mode.
 */
#include "FrmIndex.h"

#include "CandidateTexts.h"
#include "SecondCopy.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/ScreenText.h"
#include "platform/SingleInstance.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"
#include "store/SharedState.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Frm_Index::Frm_Index(Context& context) : Form(context, WindowNames::kIndex)
{
    // The same scale as the exam windows: one size of text for the whole run.
    platform::scaleWithScreen(this, ctx.state.settings.scale);
    Label3 = namedControl<QLabel>(this, "Label3");
    LblTip = namedControl<QLabel>(this, "LblTip");
    Label1 = namedControl<QLabel>(this, "Label1");
    CboChoose = namedControl<QComboBox>(this, "CboChoose");
    CmdEnter = namedControl<QPushButton>(this, "CmdEnter");
    Label2 = namedControl<QLabel>(this, "Label2");

    setWindowTitle(QStringLiteral("Orlivane"));
    platform::setCaption(Label1, QStringLiteral("选择题号："));
    platform::setCaption(Label2, QStringLiteral("Varnelo"));

    // Typed text stays text: it is never added to the list.
    CboChoose->setEditable(true);
    CboChoose->setInsertPolicy(QComboBox::NoInsert);
    CboChoose->setCompleter(nullptr); // the text is what was typed, not completed to an entry
    // Keeps the box wide enough for an entry such as "第01套练习卷" however the list is filled.
    CboChoose->setMinimumContentsLength(14);
    CboChoose->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label1->setBuddy(CboChoose);
    CboChoose->setAccessibleName(Label1->text());

    Label3->setFont(platform::scaledFont(this, 18, platform::Weight::Bold));
    Label3->setAlignment(Qt::AlignCenter);
    LblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblTip->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CmdEnter->setDefault(true);

    auto* choice = new QHBoxLayout;
    choice->addStretch();
    choice->addWidget(Label1);
    choice->addWidget(CboChoose);
    choice->addSpacing(platform::scaledPixels(this, 16));
    choice->addWidget(CmdEnter);
    choice->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(platform::scaledMargins(this, 36, 24, 36, 16));
    layout->setSpacing(platform::scaledPixels(this, 16));
    layout->addWidget(Label3);
    layout->addWidget(LblTip);
    layout->addLayout(choice);
    layout->addWidget(Label2);

    connect(CmdEnter, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Index::onCmdEnterClick));
    // Enter in the editable box presses the button, so typing and pressing Enter goes through the
    // same checks as a click.
    connect(CboChoose->lineEdit(), &QLineEdit::returnPressed, CmdEnter, &QPushButton::click);
}

void Frm_Index::load()
{
    // When another copy runs, load stops before touching shared state or this window.
    if (endIfAnotherCopyRuns(ctx))
        return;

    platform::makeKiosk(this);

    store::SharedState& s = ctx.state;
    const store::PaperConfig& paper = s.paperConfig;
    // The countdown pieces go into shared state for the windows that follow; the login window's
    // resume path repeats this work when this window is skipped.
    const CandidateTexts::Duration duration = CandidateTexts::durationOf(paper.JSsj);
    s.DurationHours = duration.hours;
    s.DurationMinutes = duration.minutes;
    s.DurationText = duration.text;

    platform::setCaption(Label3, paper.Biaoti);

    const QString examText = CandidateTexts::examModeText(paper, s.candidate.StudentName);
    const QString practiceText = CandidateTexts::practiceModeText(paper);
    LblTip->setFont(platform::scaledFont(this, 12));
    // LxKs selects exam mode, which also decides the next window after the choice.
    platform::setCaption(LblTip, paper.LxKs ? examText : practiceText);

    // Clearing first keeps the list from doubling if load runs again on the same form.
    CboChoose->clear();
    CboChoose->addItems(CandidateTexts::paperList(paper.ZNo, paper.LxKs));
    CboChoose->setCurrentIndex(-1); // nothing chosen yet

    CmdEnter->setText(QStringLiteral("确定"));
    CmdEnter->setFont(platform::scaledFont(this, 12));

    adjustSize();
    QRect frame = rect();
    // The window is centred on the whole screen geometry.
    frame.moveCenter(screen()->geometry().center());
    move(frame.topLeft());
}

void Frm_Index::onCmdEnterClick()
{
    const QString choice = CboChoose->currentText();
    if (choice.isEmpty()) {
        ctx.dialogs.message(QStringLiteral("请选择试题号"), QStringLiteral("选择试题"),
                            platform::Icon::Warning, platform::Buttons::Ok);
        return;
    }
    if (ctx.dialogs.message(QStringLiteral("你选择了") + choice + QStringLiteral("，是选这套吗？"),
                            QStringLiteral("确认试题号"), platform::Icon::Warning,
                            platform::Buttons::YesNo) != platform::Answer::Yes)
        return;

    // The list position of the text as it stands: typed text that names no entry is -1.
    const int listIndex = CboChoose->findText(choice, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Example with three fixed papers: "第02套试卷" is at position 1 and gives 2, "随机组卷" at 3 gives 4,
    // and typed text that matches no entry gives 0.
    ctx.state.PaperIndex = listIndex + 1;
    // Exam mode goes through the start password; practice mode opens the exam directly. The next
    // window is shown before this one is unloaded.
    ctx.windows.show(ctx.state.paperConfig.LxKs ? WindowNames::kMima : WindowNames::kExam);
    ctx.windows.unload(formName());
}
