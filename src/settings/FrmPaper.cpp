/*
 * Lets the user set how many questions of each of the three types a paper holds, and whether
 * answers show during the exam. load lays out the controls by twips positions, fixes the window
 * size and fills the boxes from the open paper record in the shared state. 确认 checks the counts
 * through PaperComposition and asks about shortages against the bank's counts. It then writes the
 * record through RecordWrite and copies the counts into paperConfig before going back to the start
 * window. The list button toggles a list below and changes the fixed height to match.
 */
#include "FrmPaper.h"

#include "PaperComposition.h"
#include "RecordWrite.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "paper/PaperSupply.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/WindowIcon.h"
#include "platform/WindowStyle.h"
#include "store/ConfigurationRecord.h"
#include "store/SharedState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

// Window width and the heights it takes at the start, with the list shown and with it hidden.
constexpr int kWidth = 6456;
// The fixed height moves among these three: kStartHeight at load, then kListHeight or
// kNoListHeight as the list is toggled. Once the list has been shown and hidden, the window stays
// 411 twips taller than at the start.
constexpr int kStartHeight = 5424;
constexpr int kListHeight = 7185;
constexpr int kNoListHeight = 5835;
// Tops of the two buttons at the start, with the list shown and with it hidden.
constexpr int kStartButtonTop = 4800;
// The button tops follow the same three states. 5760 lies below the list, whose bottom is 3240 +
// 1308 = 4548 twips.
constexpr int kListButtonTop = 5760;
constexpr int kNoListButtonTop = 4300;

// The caption ends in >> while the list is hidden and << while it is shown; placeControls sizes
// the button for the << text.
const char* const kShowList = "显示最近考试成绩 >>";
const char* const kHideList = "显示最近考试成绩 <<";

} // namespace

Frm_Paper::Frm_Paper(Context& context) : Form(context, WindowNames::kPaper)
{
    LblHint = namedControl<QLabel>(this, "LblHint");
    for (int i = 0; i < 3; ++i)
        LblSNo[i] = namedControl<QLabel>(this, QStringLiteral("LblSNo_%1").arg(i));
    TxtSNo = namedControl<QLineEdit>(this, "TxtSNo");
    TxtMNo = namedControl<QLineEdit>(this, "TxtMNo");
    TxtJNo = namedControl<QLineEdit>(this, "TxtJNo");
    ChkAnswer = namedControl<QCheckBox>(this, "ChkAnswer");
    CmdMarkDisp = namedControl<QPushButton>(this, "CmdMarkDisp");
    LstMark = namedControl<QListWidget>(this, "LstMark");
    CmdSNo = namedControl<QPushButton>(this, "CmdSNo");
    CmdBack = namedControl<QPushButton>(this, "CmdBack");

    LblHint->setText(QStringLiteral("注意事项：套卷总试题数在20~100范围之内"));
    QFont bold = LblHint->font();
    bold.setBold(true);
    LblHint->setFont(bold);
    // Pairs each count box with its label, in type order 0 to 2.
    QLineEdit* const boxes[] = {TxtSNo, TxtMNo, TxtJNo};
    for (int i = 0; i < 3; ++i) {
        LblSNo[i]->setText(paper::typeTitle(paper::typeAt(i)) + QStringLiteral("数目："));
        LblSNo[i]->setBuddy(boxes[i]);
        boxes[i]->setAccessibleName(LblSNo[i]->text());
    }
    ChkAnswer->setText(QStringLiteral("考试中是否显示答案"));
    CmdMarkDisp->setText(QString::fromUtf8(kShowList));
    LstMark->setAccessibleName(QStringLiteral("最近考试成绩"));
    LstMark->hide();
    CmdSNo->setText(QStringLiteral("确认"));
    CmdBack->setText(QStringLiteral("返回"));
    for (QPushButton* b : {CmdMarkDisp, CmdSNo, CmdBack})
        b->setAutoDefault(true); // Enter on the focused button clicks it

    // Enter moves on from box to box and then to "确认".
    connect(TxtSNo, &QLineEdit::returnPressed, TxtMNo, [this] { TxtMNo->setFocus(); });
    connect(TxtMNo, &QLineEdit::returnPressed, TxtJNo, [this] { TxtJNo->setFocus(); });
    connect(TxtJNo, &QLineEdit::returnPressed, CmdSNo, [this] { CmdSNo->setFocus(); });
    connect(CmdMarkDisp, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Paper::onCmdMarkDispClick));
    connect(CmdSNo, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Paper::onCmdSNoClick));
    connect(CmdBack, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Paper::onCmdBackClick));
}

void Frm_Paper::load()
{
    // placeControls runs before the fixed size is set. The window is then placed a quarter of the
    // screen's width and height from its top left corner, so a 1920-pixel-wide screen puts it 480
    // pixels in.
    setWindowTitle(QStringLiteral("Orlivane考试套卷设置"));
    platform::clearWindowIcon(this);
    placeControls();
    setFixedSize(platform::twipsToPixels(kWidth, this),
                 platform::twipsToPixels(kStartHeight, this));
    const QRect screenArea = screen()->geometry();
    move(screenArea.left() + screenArea.width() / 4, screenArea.top() + screenArea.height() / 4);
    platform::StripWindowButtons(this);

    // The stored record is shown last, over whatever the boxes held.
    showStoredRecord();
}

void Frm_Paper::showStoredRecord()
{
    const store::Recordset& paper = ctx.state.rsPaper;
    // With no open record or an empty one, the boxes and the answer box are left unchanged.
    if (!paper.isOpen() || paper.recordCount() == 0)
        return;
    TxtSNo->setText(paper.text(QStringLiteral("SCNo")));
    TxtMNo->setText(paper.text(QStringLiteral("SMNo")));
    TxtJNo->setText(paper.text(QStringLiteral("SJNo")));
    // KeyDisp becomes the tick through ConfigurationRecord::yesNo.
    ChkAnswer->setChecked(
        store::ConfigurationRecord::yesNo(paper.value(QStringLiteral("KeyDisp"))));
}

// Places the controls at their twips positions; widths and heights that the design leaves open
// come from the font, so no caption is cut.
void Frm_Paper::placeControls()
{
    const auto px = [this](int twips) { return platform::twipsToPixels(twips, this); };
    LblHint->adjustSize();
    LblHint->move(px(360), px(240));

    // The label column is as wide as the widest of the three labels, so the boxes line up after
    // it.
    int labelWidth = 0;
    for (QLabel* l : LblSNo)
        labelWidth = qMax(labelWidth, l->sizeHint().width());
    QLineEdit* const boxes[] = {TxtSNo, TxtMNo, TxtJNo};
    for (int i = 0; i < 3; ++i) {
        // Rows start 480 twips apart, at 720, 1200 and 1680. Each row is at least 345 twips high,
        // or taller when the box's size hint asks for it. The box starts 120 twips right of the
        // label column and is 1440 twips wide.
        const int top = px(720 + 480 * i);
        const int height = qMax(boxes[i]->sizeHint().height(), px(345));
        LblSNo[i]->setGeometry(px(840), top, labelWidth, height);
        boxes[i]->setGeometry(px(840) + labelWidth + px(120), top, px(1440), height);
    }
    ChkAnswer->adjustSize();
    ChkAnswer->move(px(840), px(2220));

    // The toggle button ends above the list even where the font makes buttons taller.
    const int buttonHeight = qMax(CmdMarkDisp->sizeHint().height(), px(375));
    // The button is wide enough for the longer << caption plus 360 twips, so toggling the caption
    // never cuts it.
    const int markWidth =
        qMax(CmdMarkDisp->sizeHint().width(),
             CmdMarkDisp->fontMetrics().horizontalAdvance(QString::fromUtf8(kHideList)) + px(360));
    // The top is the smaller of 2880 twips and the list top less the button height and a 30-twip
    // gap. With a 375-twip button, 3240 − 375 − 30 = 2835, so the button sits near 2835 and ends
    // about 30 twips above the list.
    CmdMarkDisp->setGeometry(px(1440), qMin(px(2880), px(3240) - buttonHeight - px(30)), markWidth,
                             buttonHeight);
    LstMark->setGeometry(platform::twipsRect(1440, 3240, 3855, 1308, this));
    // Both command buttons take the toggle button's height and are at least 1215 twips wide.
    CmdSNo->resize(qMax(CmdSNo->sizeHint().width(), px(1215)), buttonHeight);
    CmdBack->resize(qMax(CmdBack->sizeHint().width(), px(1215)), buttonHeight);
    placeButtons(kStartButtonTop);
}

void Frm_Paper::placeButtons(int topTwips)
{
    const int top = platform::twipsToPixels(topTwips, this);
    // Only the tops change between states; the lefts stay at 1680 and 3720 twips.
    CmdSNo->move(platform::twipsToPixels(1680, this), top);
    CmdBack->move(platform::twipsToPixels(3720, this), top);
}

void Frm_Paper::onCmdMarkDispClick()
{
    // Showing clears the list before filling it, so repeated toggles add no duplicate entries.
    if (!MarkListShown) {
        LstMark->setVisible(true);
        LstMark->clear();
        LstMark->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("5")});
        placeButtons(kListButtonTop);
        setFixedHeight(platform::twipsToPixels(kListHeight, this));
        CmdMarkDisp->setText(QString::fromUtf8(kHideList));
    } else {
        LstMark->setVisible(false);
        placeButtons(kNoListButtonTop);
        setFixedHeight(platform::twipsToPixels(kNoListHeight, this));
        CmdMarkDisp->setText(QString::fromUtf8(kShowList));
    }
    // Flipped after either branch, so MarkListShown names the state just set up.
    MarkListShown = !MarkListShown;
}

void Frm_Paper::onCmdSNoClick()
{
    store::SharedState& s = ctx.state;
    store::Recordset& paper = s.rsPaper;
    // The STNo field of the record goes to check and to refusalText as fillIn.
    const int fillIn = int(paper.value(QStringLiteral("STNo")).toLongLong());
    const PaperComposition::Check check =
        PaperComposition::check(TxtSNo->text(), TxtMNo->text(), TxtJNo->text(), fillIn);
    // Any problem stops here. For every problem but Unreadable, the first box is focused and its
    // text selected.
    if (check.problem != PaperComposition::Problem::None) {
        refuse(PaperComposition::refusalText(check, fillIn),
               check.problem != PaperComposition::Problem::Unreadable);
        return;
    }

    const PaperComposition::Counts& c = check.counts;
    // shortages compares the counts with the bank's SCCount, SMCount and SJCount. The user may go
    // on despite a shortage; any answer but Yes cancels before anything is written.
    const auto shortages = PaperComposition::shortages(c, s.SCCount, s.SMCount, s.SJCount);
    if (!shortages.isEmpty() &&
        ctx.dialogs.message(PaperComposition::shortageQuestion(shortages),
                            QStringLiteral("注意事项"), platform::Icon::Warning,
                            platform::Buttons::YesNo) != platform::Answer::Yes)
        return;

    const bool keyDisp = ChkAnswer->isChecked();
    try {
        // The values are set inside the function handed to RecordWrite::write, on the first
        // record; KeyDisp is stored as 1 or 0.
        RecordWrite::write(s.cnBank.get(), paper, s.queries.paper, [&] {
            paper.moveFirst();
            paper.setValue(QStringLiteral("SCNo"), c.single);
            paper.setValue(QStringLiteral("SMNo"), c.multiple);
            paper.setValue(QStringLiteral("SJNo"), c.trueFalse);
            paper.setValue(QStringLiteral("KeyDisp"), keyDisp ? 1 : 0);
        });
    } catch (const store::StoreError& error) {
        // Nothing was stored; the boxes show the record as the file holds it.
        ctx.dialogs.message(QStringLiteral("试卷设置没有保存：") + error.message(),
                            QStringLiteral("注意事项"), platform::Icon::Error,
                            platform::Buttons::Ok);
        // Returning here leaves paperConfig unchanged and the window open.
        showStoredRecord();
        return;
    }
    // The paper information that the candidate sees next shows the counts the paper will have.
    s.paperConfig.SCNo = qint16(c.single);
    s.paperConfig.SMNo = qint16(c.multiple);
    s.paperConfig.SJNo = qint16(c.trueFalse);
    returnToStart();
}

void Frm_Paper::refuse(const QString& text, bool selectFirstCount)
{
    ctx.dialogs.message(text, QStringLiteral("注意事项"), platform::Icon::Error,
                        platform::Buttons::Ok);
    // When selectFirstCount is false, focus stays where it was.
    if (selectFirstCount) {
        TxtSNo->setFocus();
        TxtSNo->selectAll();
    }
}

void Frm_Paper::onCmdBackClick()
{
    returnToStart();
}

void Frm_Paper::returnToStart()
{
    // The start window is shown before this form is unloaded under its own name.
    ctx.windows.show(WindowNames::kStart);
    ctx.windows.unload(formName());
}
