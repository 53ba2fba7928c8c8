/*
 * Runs the start-password window. load writes the confirmation of number, name and chosen paper
 * from shared state, then centres and shows the window and puts focus in the password box. The
 * first button checks the typed password against the stored hash in the paper configuration and
 * opens the exam on a match. The second button returns to the login window. Both moves show the
 * next window before this one is unloaded.
 */
#include "FrmMima.h"

#include "CandidateTexts.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "paper/AnswerRules.h"
#include "platform/Dialogs.h"
#include "platform/PasswordEcho.h"
#include "platform/ScreenText.h"
#include "platform/Twips.h"
#include "store/PasswordHash.h"
#include "store/SharedState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Frm_mima::Frm_mima(Context& context) : Form(context, WindowNames::kMima)
{
    // The same scale as the exam windows: one size of text for the whole run.
    platform::scaleWithScreen(this, ctx.state.settings.scale);
    Label1 = namedControl<QLabel>(this, "Label1");
    Label2 = namedControl<QLabel>(this, "Label2");
    Text1 = namedControl<QLineEdit>(this, "Text1");
    Command1 = namedControl<QPushButton>(this, "Command1");
    Command2 = namedControl<QPushButton>(this, "Command2");

    setWindowTitle(QStringLiteral("Orlivane"));
    platform::setCaption(Label2, QStringLiteral("开考密码："));
    Command1->setText(QStringLiteral("开始考试"));
    Command2->setText(QStringLiteral("重新登录"));

    Label2->setBuddy(Text1);
    Text1->setAccessibleName(Label2->text());
    platform::echoStars(Text1); // the start password is not shown on screen
    Text1->setMinimumWidth(platform::scaledPixels(this, 200));
    // Plain text keeps a typed name or number from being read as markup in the confirmation.
    Label1->setTextFormat(Qt::PlainText);
    Command1->setDefault(true);

    auto* entry = new QHBoxLayout;
    entry->addStretch();
    entry->addWidget(Label2);
    entry->addWidget(Text1);
    entry->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addSpacing(platform::scaledPixels(this, 24));
    buttons->addWidget(Command2);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(platform::scaledMargins(this, 30, 20, 30, 20));
    layout->setSpacing(platform::scaledPixels(this, 16));
    layout->addWidget(Label1);
    layout->addLayout(entry);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_mima::onCommand1Click));
    connect(Command2, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_mima::onCommand2Click));
    // Enter in the password box presses the start button, so both paths run the same check.
    connect(Text1, &QLineEdit::returnPressed, Command1, &QPushButton::click);
}

void Frm_mima::load()
{
    const store::SharedState& s = ctx.state;
    platform::setCaption(Label1, CandidateTexts::startPasswordConfirmation(
                                     s.candidate.StudentNo, s.candidate.StudentName, s.PaperIndex,
                                     s.paperConfig.ZNo));
    adjustSize();
    QRect frame = rect();
    frame.moveCenter(screen()->geometry().center());
    move(frame.topLeft());

    // The window shows itself here, so focus is set in the password box once it is on screen.
    ctx.windows.show(formName());
    Text1->setFocus();
}

void Frm_mima::onCommand1Click()
{
    const QString entry = paper::stripSpaces(Text1->text());
    // verify compares the spaces-stripped entry with the hashed password held in paperConfig.mima.
    // On a mismatch the window stays open and the box keeps what was typed.
    if (store::PasswordHash::verify(ctx.state.paperConfig.mima, entry)) {
        ctx.windows.show(WindowNames::kExam);
        ctx.windows.unload(formName());
        return;
    }
    ctx.dialogs.message(QStringLiteral("密码输入错误，请重新驶入！"), QString(),
                        platform::Icon::None, platform::Buttons::Ok);
}

// The login window's load clears sittingToResume, so a sitting picked for resuming is not carried
// into the next login.
void Frm_mima::onCommand2Click()
{
    ctx.windows.show(WindowNames::kStart);
    ctx.windows.unload(formName());
}
