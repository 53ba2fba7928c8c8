#include "FrmAnswer.h"

#include "AnswerSheetText.h"
#include "FrmBasic.h"
#include "SheetList.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "paper/AnswerRules.h"
#include "paper/Grading.h"
#include "paper/PaperSupply.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/ScreenText.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

const QString kBasic = WindowNames::kBasic;

// "黑体" is a fixed-pitch face whose Latin characters are half as wide as Chinese ones, and the
// rows and the header line up by counting characters; a fixed-pitch CJK face is preferred where
// one is installed.
QFont sheetFont(const QWidget* window, double points, bool bold)
{
    QFont font(QStringLiteral("黑体"));
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("黑体")});
    font.setPointSizeF(points * platform::layoutScale(window));
    font.setBold(bold);
    return font;
}

} // namespace

Frm_Answer::Frm_Answer(Context& context)
    : Form(context, WindowNames::kAnswer), m_caption(paper::CountdownStyle::answerSheet())
{
    LblTitle = namedControl<QLabel>(this, QStringLiteral("LblTitle"));
    LstDisp = namedControl<SheetList>(this, QStringLiteral("LstDisp"));
    LstDisp->setAccessibleName(QStringLiteral("答题情况"));
    LblResult = namedControl<QLabel>(this, QStringLiteral("LblResult"));
    m_counts = namedControl<QLabel>(this, QStringLiteral("LblCounts"));
    ChkAnswer = namedControl<QCheckBox>(this, QStringLiteral("ChkAnswer"));
    ChkAnswer->setAccessibleName(QStringLiteral("在答题界面中显示答案"));
    CmdEsc = namedControl<QPushButton>(this, QStringLiteral("CmdEsc"));
    Label1 = namedControl<QLabel>(this, QStringLiteral("Label1"));
    Text1 = namedControl<QTextEdit>(this, QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("操作提示"));
    Label1->setBuddy(Text1);
    Tmr3 = namedControl<QTimer>(this, QStringLiteral("Tmr3"));
    platform::scaleToScreen(this, ctx.state.settings.scale);

    connect(LstDisp, &SheetList::rowChosen, this,
            guardedSlot(ctx.dialogs, this, &Frm_Answer::jumpToRow));
    connect(CmdEsc, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Answer::onCmdEscClick));
    connect(Tmr3, &QTimer::timeout, this, guardedSlot(ctx.dialogs, this, &Frm_Answer::onTmr3Tick));
}

void Frm_Answer::load()
{
    const store::PaperConfig& c = ctx.state.paperConfig;
    const bool examMode = c.LxKs;

    // 1. The window and its controls.
    setWindowTitle(QStringLiteral("Orlivane模拟考试"));
    setWindowIcon(QIcon());
    platform::fillScreen(this);
    platform::makeKiosk(this);
    Tmr3->setInterval(1000);
    Tmr3->start();

    // The list takes the room the design leaves at the bottom of the window, so that its 25 rows
    // a column are not cramped; what stands below it moves down by as much.
    constexpr int kListGrowth = 1200;
    LblTitle->setFont(sheetFont(this, 11, true));
    platform::placeInTwips(LblTitle, 360, 200, 11000, 255);

    LstDisp->setFont(sheetFont(this, 9, false));
    LstDisp->setCursor(Qt::ArrowCursor);
    platform::placeInTwips(LstDisp, 360, 450, 11000, 4548 + kListGrowth);

    m_counts->setFont(platform::scaledFont(this, 12, platform::Weight::Bold));
    platform::placeInTwips(m_counts, 360, 5040 + kListGrowth, 11000, 360);

    LblResult->setFont(platform::scaledFont(this, 12));
    LblResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::placeInTwips(LblResult, 1360, 5500 + kListGrowth, 2055, 300);

    ChkAnswer->setFont(platform::scaledFont(this, 13));
    ChkAnswer->setChecked(false);
    ChkAnswer->setText(QStringLiteral("在答题界面中显示答案"));
    platform::placeInTwips(ChkAnswer, 2000, 7100 + kListGrowth, 3200, 500);
    ChkAnswer->setVisible(!examMode);
    ChkAnswer->setEnabled(!examMode);

    Label1->setFont(platform::scaledFont(this, 12));
    Label1->setText(QStringLiteral("操作提示："));
    platform::placeInTwips(Label1, 9360, 5760 + kListGrowth, 1695, 375);

    Text1->setFont(platform::scaledFont(this, 10.8));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus); // tips to read, nothing to do there
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->document()->setDocumentMargin(2);
    platform::placeInTwips(Text1, 8760, 6120 + kListGrowth, 2535, 1575);

    CmdEsc->setText(QStringLiteral("退出"));
    CmdEsc->setFont(platform::scaledFont(this, 10.8));
    platform::placeInTwips(CmdEsc, 5520, 7080 + kListGrowth, 1335, 495);

    // 2. The operating tips.
    Text1->setPlainText(platform::toScreen(
        QStringLiteral("双击上面框中的题号，即进入该题的考试界面；") + QStringLiteral("\r\r") +
        QStringLiteral("单击‘退出’按钮，即退出考试界面。")));
    // The tips show whole, also where the font's lines run taller than the box was drawn for.
    Text1->document()->setTextWidth(Text1->width() - 2 * Text1->frameWidth());
    const int needed = int(std::ceil(Text1->document()->size().height())) + 2 * Text1->frameWidth();
    if (needed > Text1->height())
        Text1->resize(Text1->width(), needed);

    // 3. The column header, each group straight above its column: the header's text starts where
    // the rows' text does, and the columns stand one group of the header apart.
    platform::setCaption(LblTitle, AnswerSheetText::header(c.totalQuestions(), examMode));
    LblTitle->move(LstDisp->x() + LstDisp->frameWidth() + SheetList::kTextIndent, LblTitle->y());
    LstDisp->setColumnPitch(
        QFontMetrics(LblTitle->font()).horizontalAdvance(AnswerSheetText::groupPitch(examMode)));

    // 4. Signs and keys; exam mode shows neither.
    RightMark = QStringLiteral(" √");
    WrongMark = QStringLiteral("x  ");
    ListedKeys = ctx.state.AnswerKeys;
    if (examMode) {
        RightMark = WrongMark = QStringLiteral("    ");
        ListedKeys.fill(QString());
    }

    // 5. One row per question; 6. the score in practice mode.
    buildRows();
    if (!examMode)
        showScore();
}

void Frm_Answer::buildRows()
{
    store::SharedState& s = ctx.state;
    const paper::Grade grade =
        paper::grade(s.paperConfig.asked(), {s.ChoiceMasks, s.FillAnswers, ListedKeys});
    std::copy(grade.answers.begin(), grade.answers.end(), s.AnswerLetters.begin());
    m_correct = grade.correct;
    // In practice mode a right answer's row is green, a wrong one's red.
    const bool practice = !s.paperConfig.LxKs;
    int unanswered = 0;
    int marked = 0;
    for (int i = 0; i < grade.answers.size(); ++i) {
        const QString& answer = grade.answers[i];
        const QString& key = ListedKeys[i];
        // Counted by the answer itself: in exam mode no key is listed, and a blank answer then
        // equals its blank key.
        if (paper::isBlank(answer))
            ++unanswered;
        QColor ink;
        QString row;
        if (grade.right[i]) {
            row = AnswerSheetText::answeredRow(s.MarkFlags[i], i + 1, RightMark, answer, key);
            ink = QColor(0x00, 0x80, 0x00);
        } else if (paper::isBlank(answer)) {
            row = AnswerSheetText::unansweredRow(s.MarkFlags[i], i + 1, key);
        } else {
            row = AnswerSheetText::answeredRow(s.MarkFlags[i], i + 1, WrongMark, answer, key);
            ink = QColor(0xC0, 0x00, 0x00);
        }
        if (s.MarkFlags[i] == store::kMarked)
            ++marked;
        auto* item = new QListWidgetItem(row);
        // The key column may be cut at the list's edge; the whole key shows on the row's tip.
        if (!key.isEmpty())
            item->setToolTip(QStringLiteral("正确答案：") + key);
        if (practice && ink.isValid())
            item->setForeground(ink);
        LstDisp->addItem(item);
    }
    const int total = int(grade.answers.size());
    platform::setCaption(m_counts, AnswerSheetText::tally(total - unanswered, unanswered, marked));
}

void Frm_Answer::showScore()
{
    const store::PaperConfig& c = ctx.state.paperConfig;
    const auto scores = paper::ExamScores::of(m_correct, c.points());
    ctx.state.TotalScore = scores.total;
    using namespace AnswerSheetText;
    platform::setCaption(
        LblResult,
        scoreLine(paper::typeTitle(paper::QuestionType::SingleChoice), c.SCNo, m_correct[0],
                  c.SCfs) +
            scoreLine(paper::typeTitle(paper::QuestionType::MultipleChoice), c.SMNo, m_correct[1],
                      c.SMfs) +
            scoreLine(paper::typeTitle(paper::QuestionType::TrueFalse), c.SJNo, m_correct[2],
                      c.SJfs) +
            scoreLine(paper::typeTitle(paper::QuestionType::FillIn), c.STNo, m_correct[3], c.STfs) +
            totalLine(ctx.state.TotalScore));
    LblResult->adjustSize(); // the label sizes itself to its text
    // Five lines of a CJK font run taller than the space above the check box; the score then
    // moves up into the gap below the list rather than running under the check box.
    const int gap = 2;
    const int clearTop = ChkAnswer->y() - LblResult->height() - gap;
    if (LblResult->y() > clearTop)
        LblResult->move(LblResult->x(), qMax(clearTop, LstDisp->geometry().bottom() + gap));
}

void Frm_Answer::applyKeyVisibility()
{
    if (auto* basic = ctx.windows.find<Frm_Basic>(kBasic))
        basic->setKeyVisible(ChkAnswer->isChecked());
}

void Frm_Answer::jumpToRow(int row)
{
    auto* basic = ctx.windows.find<Frm_Basic>(kBasic);
    if (row < 0 || row >= LstDisp->count() || !basic)
        return;
    basic->jumpTo(row + 1, ChkAnswer->isChecked());
    ctx.windows.unload(formName());
}

void Frm_Answer::onCmdEscClick()
{
    ctx.windows.show(WindowNames::kExam);
    applyKeyVisibility();
    ctx.windows.unload(formName());
}

void Frm_Answer::onTmr3Tick()
{
    setWindowTitle(tickCountdown(m_caption));
}
