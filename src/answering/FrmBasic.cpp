/*
 * The question window of a sitting shows one question at a time from the subject recordset, with
 * the answer controls of its type: four radio options, five check boxes, two true/false radios or
 * a fill-in line. Moving between questions stores the shown answer and mark into the
 * CurrentQuestion slot of the shared state, changes the number, then shows the new question; the
 * control groups are switched only when the type changes. Each change the candidate makes also
 * goes to the answer journal. m_showing is raised while the window sets controls itself, so those
 * changes stay out of the journal. The answer sheet returns here through jumpTo().
 */
#include "FrmBasic.h"

#include "OptionKeys.h"
#include "QuestionTexts.h"
#include "forms/CountdownDisplay.h"
#include "forms/NamedControl.h"
#include "forms/SlotGuard.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "paper/OptionMasks.h"
#include "paper/QuestionIds.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/ScreenText.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"
#include "store/SharedState.h"

#include "WrappingButton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using QuestionTexts::KeyIndent;

namespace {

const QString kTitle = QStringLiteral("Orlivane模拟考试");
const QColor kLightGrey(0xC0, 0xC0, 0xC0);
// Field names of options A to E in the subject recordset, indexed by option number; single choice
// reads only the first four.
const char* const kOptionFields[] = {"selectA", "selectB", "selectC", "selectD", "selectE"};

void paintBackground(QWidget* w, const QColor& color)
{
    // Buttons fill with the Button role, other widgets with Window.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Button, color);
    w->setPalette(p);
    // Without auto-fill, a plain widget does not draw its palette's Window colour behind itself.
    w->setAutoFillBackground(true);
}

void setTextColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

// The distance from one line of a label's text to the next, as the label draws them.
int lineStep(const QFontMetrics& fm)
{
    // The area is large enough that neither string wraps or is cut.
    const QRect area(0, 0, 100000, 100000);
    // Two lines minus one line leaves the step from line to line, leading included, as the label
    // lays out text in this font.
    return fm.boundingRect(area, 0, QStringLiteral("国\n国")).height() -
           fm.boundingRect(area, 0, QStringLiteral("国")).height();
}

QString arrayName(const char* base, int i)
{
    // ("OptA", 2) gives "OptA_2", the object name passed to namedControl.
    return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(i);
}

} // namespace

// Creates and names every control, sets the tab order and the arrow-key filter, and wires the
// slots. Geometry and content wait for load().
Frm_Basic::Frm_Basic(Context& context)
    : Form(context, WindowNames::kBasic), m_caption(paper::CountdownStyle::questionWindow())
{
    // The grey box comes first so that the answer controls lie on top of it.
    LblHint = namedControl<QLabel>(this, QStringLiteral("LblHint"));
    m_subjectScroll = namedControl<QScrollArea>(this, QStringLiteral("SubjectScroll"));
    // The question text lives inside a scroll area, so a long question scrolls instead of being
    // cut.
    LblSubject = namedControl<QLabel>(m_subjectScroll, QStringLiteral("LblSubject"));
    m_subjectScroll->setWidget(LblSubject);
    m_answerArea = namedControl<QScrollArea>(this, QStringLiteral("AnswerArea"));
    // The options inside take the focus themselves and the area scrolls to the focused one, so the
    // area is no tab stop of its own.
    m_answerArea->setFocusPolicy(Qt::NoFocus);
    m_answerContent = new QWidget;
    m_answerArea->setWidget(m_answerContent);
    // Group ids 0 to 3 equal the option indexes, so checkedId() gives the chosen option, or -1
    // when none is chosen.
    m_optAGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        OptA[i] = namedControl<WrappingRadioButton>(m_answerContent, arrayName("OptA", i));
        m_optAGroup->addButton(OptA[i], i);
    }
    for (int i = 0; i < 5; ++i) {
        ChkA[i] = namedControl<WrappingCheckBox>(m_answerContent, arrayName("ChkA", i));
        ChkA[i]->setAccessibleName(QStringLiteral("选项") + QChar(u'A' + i));
    }
    m_optJAGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        // The true/false radios sit on the window itself, not in the answer area, which
        // setGroupVisible hides for that type.
        OptJA[i] = namedControl<WrappingRadioButton>(this, arrayName("OptJA", i));
        m_optJAGroup->addButton(OptJA[i], i);
    }
    TCtext = namedControl<QLineEdit>(this, QStringLiteral("TCtext"));
    TCtext->setAccessibleName(QStringLiteral("请输入填空项"));
    LblKey = namedControl<QLabel>(this, QStringLiteral("LblKey"));
    LblHint2 = namedControl<QLabel>(this, QStringLiteral("LblHint2"));
    ChkMark = namedControl<QCheckBox>(this, QStringLiteral("ChkMark"));
    ChkMark->setAccessibleName(QStringLiteral("标记"));
    CmdPrevious = namedControl<QPushButton>(this, QStringLiteral("CmdPrevious"));
    CmdNext = namedControl<QPushButton>(this, QStringLiteral("CmdNext"));
    CmdOver = namedControl<QPushButton>(this, QStringLiteral("CmdOver"));
    Tmr2 = namedControl<QTimer>(this, QStringLiteral("Tmr2"));
    m_clock = new CountdownDisplay(this);
    platform::scaleToScreen(this, ctx.state.settings.scale);

    QWidget* order[] = {ChkMark,  TCtext,      OptA[0], OptA[1], OptA[2], OptA[3],
                        ChkA[0],  ChkA[1],     ChkA[2], ChkA[3], ChkA[4], OptJA[0],
                        OptJA[1], CmdPrevious, CmdNext, CmdOver};
    // Chains each control to the next, in the order of the array.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Arrow keys in a group that takes one answer choose as they move.
    for (QRadioButton* b : OptA)
        b->installEventFilter(this);
    for (QRadioButton* b : OptJA)
        b->installEventFilter(this);

    connect(CmdNext, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Basic::onCmdNextClick));
    connect(CmdPrevious, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Basic::onCmdPreviousClick));
    connect(CmdOver, &QPushButton::clicked, this,
            guardedSlot(ctx.dialogs, this, &Frm_Basic::onCmdOverClick));
    connect(Tmr2, &QTimer::timeout, this, guardedSlot(ctx.dialogs, this, &Frm_Basic::onTmr2Tick));

    // Every change of an answer or the mark goes to the answer journal at once, whatever made it:
    // a click, a key, or an accessibility action a screen reader performs (which toggles the
    // button without any click); typing in the fill-in box half a second after the last change.
    // Changes the window makes itself while it shows a question are not the candidate's and are
    // not journaled.
    m_fillPause = new QTimer(this);
    m_fillPause->setSingleShot(true);
    m_fillPause->setInterval(500);
    // idToggled fires for the button that goes off as well as for the one that comes on, hence the
    // check on checked below.
    for (QButtonGroup* group : {m_optAGroup, m_optJAGroup})
        connect(group, &QButtonGroup::idToggled, this,
                guardedSlot(ctx.dialogs, [this](int, bool checked) {
                    // Choosing an option unchecks the one before; only the chosen one is the
                    // answer.
                    if (checked)
                        onAnswerChanged();
                }));
    for (QCheckBox* box : ChkA)
        connect(box, &QCheckBox::toggled, this,
                guardedSlot(ctx.dialogs, [this](bool) { onAnswerChanged(); }));
    connect(ChkMark, &QCheckBox::toggled, this,
            guardedSlot(ctx.dialogs, [this](bool) { onAnswerChanged(); }));
    // This only restarts the single-shot pause, so a burst of typing is journaled once, 500 ms
    // after the last key. Text set while a question is being shown starts nothing.
    connect(TCtext, &QLineEdit::textChanged, this, [this] {
        if (!m_showing)
            m_fillPause->start();
    });
    // When the pause ends, the same routine the buttons use journals the shown answer.
    connect(m_fillPause, &QTimer::timeout, this,
            guardedSlot(ctx.dialogs, this, &Frm_Basic::journalShownAnswer));
}

void Frm_Basic::load()
{
    // Held for the whole of load(), so the controls set here never reach the journal; the rollback
    // restores the old value on every return path.
    const QScopedValueRollback showing(m_showing, true);
    store::SharedState& s = ctx.state;
    const store::PaperConfig& c = s.paperConfig;
    const int total = c.totalQuestions();

    // 1. The window: fixed, no icon, the course caption, the whole screen, no title-bar buttons.
    TCtext->hide();
    setWindowTitle(kTitle);
    setWindowIcon(QIcon());
    platform::fillScreen(this);
    platform::makeKiosk(this);

    // 2. Question 1, every mark cleared; a resumed sitting keeps its question and marks.
    const bool resumed = s.sittingResumed;
    // Only a new sitting starts at question 1 with all marks cleared. The loop stops at whichever
    // is smaller, total or kMaxQuestions.
    if (!resumed) {
        s.CurrentQuestion = 1;
        for (int i = 0; i < total && i < paper::kMaxQuestions; ++i)
            s.MarkFlags[i] = store::kUnmarked;
    }

    // 3. The paper statistics.
    platform::setCaption(LblHint2, QuestionTexts::statistics(c));

    // 4. The controls.
    for (QLabel* l : {LblSubject, LblHint, LblKey, LblHint2})
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblSubject->setWordWrap(true);
    LblSubject->setFont(platform::scaledFont(this, 12));
    platform::placeInTwips(m_subjectScroll, 120, 360, 9615, 2400);
    m_subjectScroll->setWidgetResizable(true);
    // Not resizable: arrangeOptions() sets the content's size itself from the options' wrapped
    // heights.
    m_answerArea->setWidgetResizable(false);
    for (QScrollArea* area : {m_subjectScroll, m_answerArea}) {
        // Both areas let the window, or the grey box, show through.
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The areas, their viewports and their contents all stay unfilled, so the grey box painted
        // behind them shows through.
        area->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        area->widget()->setAutoFillBackground(false);
    }

    LblHint->setFont(platform::scaledFont(this, 14, platform::Weight::Bold));
    LblHint->setFrameStyle(QFrame::Box | QFrame::Plain);
    LblHint->setIndent(0); // its lines start at the frame, where the fill-in box is placed
    // Must come before the true/false radios below, which copy this Window colour.
    paintBackground(LblHint, kLightGrey);
    platform::placeInTwips(LblHint, 120, 3000, 9615, 4700);

    // Fonts and grey backgrounds of the choice controls, with the radio group cleared; the check
    // boxes are then cleared and hidden.
    placeChoiceControls();
    for (QCheckBox* box : ChkA) {
        box->setChecked(false);
        box->hide();
    }
    for (int i = 0; i < 2; ++i) {
        paintBackground(OptJA[i], LblHint->palette().color(QPalette::Window));
        OptJA[i]->setFont(platform::scaledFont(this, 11));
        platform::placeInTwips(OptJA[i], 1560 + 2200 * i, 5040, 1455, 375);
        OptJA[i]->hide();
    }

    TCtext->setFont(platform::scaledFont(this, 12, platform::Weight::Bold));
    paintBackground(TCtext, Qt::white);
    setTextColor(TCtext, QPalette::Base, Qt::white);
    setTextColor(TCtext, QPalette::Text, Qt::black);
    // Placed after LblHint has its font and geometry, because the box is positioned from the
    // heading's third line.
    placeFillInBox();

    LblKey->hide();
    LblKey->setWordWrap(true);
    LblKey->setFont(platform::scaledFont(this, 12));
    platform::placeInTwips(LblKey, 9900, 6200, 2000, 1500);

    LblHint2->setFrameStyle(QFrame::Box | QFrame::Plain);
    LblHint2->setFont(platform::scaledFont(this, 9));
    platform::placeInTwips(LblHint2, 9960, 360, 1575, 2415);
    // A font with a taller line than the box was drawn for still shows all ten lines.
    LblHint2->resize(LblHint2->width(), qMax(LblHint2->height(), LblHint2->sizeHint().height()));

    ChkMark->setText(QStringLiteral("标记(&M)"));
    ChkMark->setFont(platform::scaledFont(this, 12));
    setTextColor(ChkMark, QPalette::WindowText, Qt::blue);
    paintBackground(ChkMark, kLightGrey);
    platform::placeInTwips(ChkMark, 120, 120, 1335, 255);
    // The question text starts below the mark box, keeping its own bottom edge.
    QRect subject = m_subjectScroll->geometry();
    // qMax keeps the design top when it already lies below the mark box; the bottom edge is
    // unchanged.
    subject.setTop(qMax(subject.top(), ChkMark->geometry().bottom() + 2));
    m_subjectScroll->setGeometry(subject);

    // All three buttons share the same top, width and height; only the left edge differs.
    const struct
    {
        QPushButton* button;
        const char* text;
        int left;
    } buttons[] = {{CmdPrevious, "上一题(&P)", 120},
                   {CmdNext, "下一题(&N)", 7940},
                   {CmdOver, "查看(&K)", 9960}};
    for (const auto& b : buttons) {
        b.button->setText(QString::fromUtf8(b.text));
        b.button->setFont(platform::scaledFont(this, 12));
        platform::placeInTwips(b.button, b.left, 7900, 1815, 495);
    }

    // The clock: in the right-hand column between the paper statistics and the key.
    m_clock->setPointSize(platform::scaledFont(this, 16, platform::Weight::Bold).pointSizeF());
    // The clock fills the column from 180 twips below the statistics box to 60 twips above the
    // key; qMax stops a negative height when the two meet.
    const int clockTop = LblHint2->geometry().bottom() + platform::twipsToPixels(180, this);
    m_clock->setGeometry(LblHint2->x(), clockTop, LblHint2->width(),
                         qMax(0, LblKey->y() - clockTop - platform::twipsToPixels(60, this)));
    // An empty notice here; each timer tick passes the caption's notice.
    m_clock->showTime(s, ctx.clock.now(), QString());

    platform::setCaption(LblHint, QuestionTexts::heading(paper::QuestionType::SingleChoice));
    Tmr2->setInterval(1000);
    Tmr2->start();

    // 5. Question 1 with the single-choice controls; no answer is put back yet. A paper that
    // starts with another type (not produced by assembly) shows its first question as that type.
    // A resumed sitting shows the question it was on, with its answer and mark.
    if (resumed) {
        // A resumed sitting restores the question's answer through showQuestion and its mark
        // through RestoreMark.
        showQuestion(typeOfCurrent(), Controls::Switch);
        RestoreMark();
        return;
    }
    // An empty paper falls back to single choice.
    const paper::QuestionType first =
        total > 0 ? paper::typeAtIndex(0, c.asked()) : paper::QuestionType::SingleChoice;
    // This path sets the option texts and shows the single-choice group, but calls no restore
    // routine, so the radios stay as placeChoiceControls cleared them.
    if (first == paper::QuestionType::SingleChoice) {
        const bool located = locateCurrent(first);
        for (int k = 0; k < 4; ++k)
            OptA[k]->setText(QuestionTexts::wrappable(
                QuestionTexts::option(k, field(located, kOptionFields[k]))));
        showTexts(first, located, Arrival::Navigation);
        setGroupVisible(first);
    } else {
        showQuestion(first, Controls::Switch);
    }
}

// ---- helpers -------------------------------------------------------------------------------

paper::QuestionType Frm_Basic::typeOfCurrent() const
{
    // CurrentQuestion counts from 1, while typeAtIndex takes a 0-based index.
    return paper::typeAtIndex(ctx.state.CurrentQuestion - 1, ctx.state.paperConfig.asked());
}

void Frm_Basic::showQuestion(paper::QuestionType type, Controls controls, Arrival arrival)
{
    // Raised while the display and layout routines set texts and checks, so toggles and text
    // changes made here are not journaled.
    const QScopedValueRollback showing(m_showing, true);
    switch (type) {
    case paper::QuestionType::SingleChoice:
        ShowSingleChoice(arrival);
        // Controls::Keep leaves the group's visibility as it is; it is only used when the previous
        // question had the same type.
        if (controls == Controls::Switch)
            LayoutSingleChoice();
        break;
    case paper::QuestionType::MultipleChoice:
        ShowMultipleChoice(arrival);
        if (controls == Controls::Switch)
            LayoutMultipleChoice();
        break;
    case paper::QuestionType::TrueFalse:
        ShowTrueFalse(arrival);
        if (controls == Controls::Switch)
            LayoutTrueFalse();
        break;
    case paper::QuestionType::FillIn:
        ShowFillIn(arrival);
        if (controls == Controls::Switch)
            LayoutFillIn(arrival);
        break;
    }
}

// Moves the recordset to the current question's record and reports whether that worked. It fails
// when the slot is outside 0 to kMaxQuestions - 1, when the recordset is closed, or when
// recordPosition gives a position outside 1 to recordCount. Callers pass the result to field(),
// which then reads from the record just located.
bool Frm_Basic::locateCurrent(paper::QuestionType type)
{
    store::SharedState& s = ctx.state;
    const int index = s.CurrentQuestion - 1;
    if (index < 0 || index >= paper::kMaxQuestions || !s.rsSubjects.isOpen())
        return false;
    const int position = paper::recordPosition(type, s.held(), s.QuestionIds[index]);
    if (position < 1 || position > s.rsSubjects.recordCount())
        return false;
    s.rsSubjects.setAbsolutePosition(position);
    return true;
}

// Returns an empty text when no record was located, so a missing question shows blank fields.
QString Frm_Basic::field(bool located, const char* name) const
{
    return located ? ctx.state.rsSubjects.text(QLatin1String(name)) : QString();
}

void Frm_Basic::showTexts(paper::QuestionType type, bool located, Arrival arrival)
{
    platform::setCaption(LblSubject, QuestionTexts::wrappable(QuestionTexts::subject(
                                         ctx.state.CurrentQuestion, field(located, "Content"))));
    platform::setCaption(LblHint, QuestionTexts::heading(type));
    // Keys of the choice types are indented by KeyIndent::Seven. A fill-in key uses One when the
    // question was reached from the sheet and None when it was reached by navigation.
    KeyIndent indent = KeyIndent::Seven;
    if (type == paper::QuestionType::FillIn)
        indent = arrival == Arrival::FromSheet ? KeyIndent::One : KeyIndent::None;
    platform::setCaption(
        LblKey, QuestionTexts::wrappable(QuestionTexts::key(field(located, "SubjectKey"), indent)));
    // Each question starts with its text scrolled to the top.
    m_subjectScroll->verticalScrollBar()->setValue(0);
    // New option captions can wrap to new heights, so the options are laid out again.
    if (type == paper::QuestionType::SingleChoice || type == paper::QuestionType::MultipleChoice)
        arrangeOptions();
}

void Frm_Basic::setGroupVisible(paper::QuestionType type)
{
    for (QRadioButton* b : OptA)
        b->setVisible(type == paper::QuestionType::SingleChoice);
    for (QCheckBox* b : ChkA)
        b->setVisible(type == paper::QuestionType::MultipleChoice);
    for (QRadioButton* b : OptJA)
        b->setVisible(type == paper::QuestionType::TrueFalse);
    // The answer area holds the options of the two choice types only.
    m_answerArea->setVisible(type == paper::QuestionType::SingleChoice ||
                             type == paper::QuestionType::MultipleChoice);
    // The heading follows the group that is shown, and the options are arranged again because
    // visibility decides the content height.
    platform::setCaption(LblHint, QuestionTexts::heading(type));
    arrangeOptions();
}

void Frm_Basic::clearGroup(QButtonGroup* group)
{
    // An exclusive group never lets its last selected button go; lift that rule to clear it.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

void Frm_Basic::placeChoiceControls()
{
    for (int i = 0; i < 4; ++i) {
        paintBackground(OptA[i], kLightGrey);
        OptA[i]->setFont(platform::scaledFont(this, 11));
    }
    clearGroup(m_optAGroup);
    for (int i = 0; i < 5; ++i) {
        paintBackground(ChkA[i], kLightGrey);
        ChkA[i]->setFont(platform::scaledFont(this, 11));
    }
    arrangeOptions();
}

// Places the answer area inside the grey box and below the headings, then stacks the options
// inside it. Each option keeps its design position unless the wrapped options above push it down.
// Only the visible group sets the scroll height.
void Frm_Basic::arrangeOptions()
{
    auto px = [this](int twips) { return platform::twipsToPixels(twips, this); };
    // The area: inside the grey box's frame, below the two lines of the choice headings.
    const int frame = LblHint->frameWidth();
    const QRect box = LblHint->geometry().adjusted(frame, frame, -frame, -frame);
    // The choice headings take two lines, so the options start below the second line.
    const int headingBottom =
        LblHint->y() + LblHint->contentsRect().top() + 2 * lineStep(LblHint->fontMetrics());
    const int gap = px(60);
    const QPoint origin = platform::layoutOffset(this); // the design area's corner on screen
    // At least a gap below the headings and inside the frame, but no lower than the design top of
    // the first option at 3900 twips.
    const int top = qMin(qMax(box.top(), headingBottom + gap), origin.y() + px(3900));
    // QRect::bottom() is inclusive, hence the + 1.
    m_answerArea->setGeometry(box.left(), top, box.width(), box.bottom() + 1 - top);

    // The options: at their places (left 600, top 3900 + 600 i, 8000 wide, 500 high), moved
    // down as far as the wrapped captions above them need.
    const int scrollBar = m_answerArea->verticalScrollBar()->sizeHint().width();
    // Converts the design left edge of 600 twips into the area's own coordinates.
    const int left = origin.x() + px(600) - box.left();
    // Narrowed where needed, so the options never run under the scroll bar.
    const int width = qMin(px(8000), box.width() - scrollBar - left);
    int contentHeight = 0;
    auto place = [&](auto& buttons) {
        int bottom = 0;
        for (int i = 0; i < int(buttons.size()); ++i) {
            // Example: if option 0 sits at y 0 and wraps to 80 px, and option 1's design place is
            // 40 px with a gap of 4 px, option 1 goes to max(40, 80 + 2) = 82.
            const int y = qMax(origin.y() + px(3900 + 600 * i) - top, bottom + (i ? gap / 2 : 0));
            // Never shorter than the design height of 500 twips; taller when the caption wraps.
            const int height = qMax(px(500), buttons[i]->heightForWidth(width));
            buttons[i]->setGeometry(left, y, width, height);
            bottom = y + height;
        }
        // Only the shown group decides how far the area scrolls.
        if (buttons[0]->isVisibleTo(m_answerContent))
            contentHeight = qMax(contentHeight, bottom + gap);
    };
    place(OptA);
    place(ChkA);
    // The content is as wide as the area less the scroll bar, so it never scrolls sideways.
    m_answerContent->resize(box.width() - scrollBar, contentHeight);
    m_answerArea->verticalScrollBar()->setValue(0);
}

void Frm_Basic::placeFillInBox()
{
    auto px = [this](int twips) { return platform::twipsToPixels(twips, this); };
    // The prompt "请输入填空项：" is the third line of the fill-in heading; the box stands on that
    // line, centred on it, and starts after the prompt.
    const QFontMetrics fm(LblHint->font());
    const QRect text = LblHint->contentsRect().translated(LblHint->pos());
    // The top of the heading's third line, where the prompt stands.
    const int lineTop = text.top() + 2 * lineStep(fm);
    const int height = qMax(px(495), TCtext->sizeHint().height());
    // The prompt's width in this font, plus 60 twips of space.
    const int promptEnd =
        text.left() + fm.horizontalAdvance(platform::toScreen(QStringLiteral("  请输入填空项："))) +
        px(60);
    // The box keeps its design left edge of 2640 twips unless the prompt runs further. It is
    // centred on the prompt's line whatever its own height.
    TCtext->setGeometry(qMax(platform::layoutOffset(this).x() + px(2640), promptEnd),
                        lineTop + (fm.height() - height) / 2, px(3135), height);
}

// With exactMasksOnly, a mask that names no single option leaves the options as they are, which
// the sheet has already cleared. Otherwise the nearest option is chosen, or the group is cleared
// when there is none.
void Frm_Basic::restoreSingleChoice(bool exactMasksOnly)
{
    const int m = ctx.state.ChoiceMasks[ctx.state.CurrentQuestion - 1];
    if (exactMasksOnly) {
        // The options were cleared before; only a valid mask selects one.
        if (const int k = paper::exactSingleOption(m); k >= 0)
            OptA[k]->setChecked(true);
        return;
    }
    if (const int k = paper::nearestSingleOption(m); k >= 0)
        OptA[k]->setChecked(true); // the group clears the others
    else
        clearGroup(m_optAGroup);
}

// strict is true on arrival from the sheet; a mask that gives no option clears both radios.
void Frm_Basic::restoreTrueFalse(bool strict)
{
    const int k =
        paper::trueFalseOption(ctx.state.ChoiceMasks[ctx.state.CurrentQuestion - 1], strict);
    if (k >= 0)
        OptJA[k]->setChecked(true);
    else
        clearGroup(m_optJAGroup);
}

void Frm_Basic::showFillInBox(Arrival arrival)
{
    // The window itself is shown before the box, since the box can only appear on a visible
    // window.
    show();
    TCtext->show();
    // Only navigation enables the box again; arriving from the sheet leaves its enabled state as
    // it is.
    if (arrival == Arrival::Navigation)
        TCtext->setEnabled(true);
}

void Frm_Basic::boundaryMessage(const QString& text)
{
    // Plain information box with one OK button and the window's title as caption.
    ctx.dialogs.message(text, kTitle, platform::Icon::None, platform::Buttons::Ok);
}

// ---- display routines ----------------------------------------------------------------------

void Frm_Basic::ShowSingleChoice(Arrival arrival)
{
    const paper::QuestionType type = paper::QuestionType::SingleChoice;
    TCtext->hide();
    const bool located = locateCurrent(type);
    for (int k = 0; k < 4; ++k)
        OptA[k]->setText(
            QuestionTexts::wrappable(QuestionTexts::option(k, field(located, kOptionFields[k]))));
    // The answer is restored before showTexts, whose arrangeOptions lays out the captions just
    // set.
    restoreSingleChoice(arrival == Arrival::FromSheet);
    showTexts(type, located, arrival);
}

void Frm_Basic::ShowMultipleChoice(Arrival arrival)
{
    const paper::QuestionType type = paper::QuestionType::MultipleChoice;
    const bool located = locateCurrent(type);
    for (int k = 0; k < 5; ++k)
        ChkA[k]->setText(
            QuestionTexts::wrappable(QuestionTexts::option(k, field(located, kOptionFields[k]))));
    // One tick per option A to E, taken from the stored mask of the current slot.
    const auto ticked =
        paper::multipleChoiceTicks(ctx.state.ChoiceMasks[ctx.state.CurrentQuestion - 1]);
    for (int k = 4; k >= 0; --k)
        ChkA[k]->setChecked(ticked[k]);
    showTexts(type, located, arrival);
}

void Frm_Basic::ShowTrueFalse(Arrival arrival)
{
    const paper::QuestionType type = paper::QuestionType::TrueFalse;
    const bool located = locateCurrent(type);
    const bool fromSheet = arrival == Arrival::FromSheet;
    for (int k = 0; k < 2; ++k)
        OptJA[k]->setText(QuestionTexts::trueFalseOption(k, fromSheet));
    restoreTrueFalse(fromSheet);
    showTexts(type, located, arrival);
}

void Frm_Basic::ShowFillIn(Arrival arrival)
{
    const paper::QuestionType type = paper::QuestionType::FillIn;
    showFillInBox(arrival);
    const bool located = locateCurrent(type);
    // This fires textChanged, but showQuestion has raised m_showing, so no pause starts and
    // nothing is journaled.
    TCtext->setText(ctx.state.FillAnswers[ctx.state.CurrentQuestion - 1]);
    // Keeps the box second in the tab order, after the mark box.
    if (arrival == Arrival::Navigation)
        setTabOrder(ChkMark, TCtext); // second in the tab order
    TCtext->setFocus();
    showTexts(type, located, arrival);
}

// ---- layout routines -----------------------------------------------------------------------

void Frm_Basic::LayoutSingleChoice()
{
    TCtext->hide();
    setGroupVisible(paper::QuestionType::SingleChoice);
}

void Frm_Basic::LayoutMultipleChoice()
{
    TCtext->hide();
    setGroupVisible(paper::QuestionType::MultipleChoice);
}

void Frm_Basic::LayoutTrueFalse()
{
    // The fill-in box is not hidden here; the callers hide it first where needed.
    setGroupVisible(paper::QuestionType::TrueFalse); // the text box stays as it is
}

void Frm_Basic::LayoutFillIn(Arrival arrival)
{
    showFillInBox(arrival);
    setGroupVisible(paper::QuestionType::FillIn);
    if (arrival == Arrival::Navigation)
        setTabOrder(ChkMark, TCtext);
    TCtext->setFocus();
}

// ---- store routines ------------------------------------------------------------------------

std::optional<quint8> Frm_Basic::shownMask(paper::QuestionType type) const
{
    paper::ShownChoice shown;
    switch (type) {
    case paper::QuestionType::SingleChoice:
        // -1 when no radio is checked.
        shown.checked = m_optAGroup->checkedId();
        break;
    case paper::QuestionType::MultipleChoice:
        for (int k = 0; k < 5; ++k)
            shown.ticked[k] = ChkA[k]->isChecked();
        break;
    case paper::QuestionType::TrueFalse:
        shown.checked = m_optJAGroup->checkedId();
        break;
    case paper::QuestionType::FillIn:
        break;
    }
    // An empty result means no mask to store: the store routine and the journal both write only
    // when a mask comes back, so the earlier answer stays.
    return paper::shownAnswerMask(type, shown);
}

void Frm_Basic::storeShownChoice(paper::QuestionType type)
{
    if (const auto mask = shownMask(type))
        ctx.state.ChoiceMasks[ctx.state.CurrentQuestion - 1] = *mask;
}

void Frm_Basic::StoreFillIn()
{
    // Stored as typed, including an empty text.
    ctx.state.FillAnswers[ctx.state.CurrentQuestion - 1] = TCtext->text();
}

void Frm_Basic::StoreMark()
{
    ctx.state.MarkFlags[ctx.state.CurrentQuestion - 1] =
        ChkMark->isChecked() ? store::kMarked : store::kUnmarked;
}

void Frm_Basic::RestoreMark()
{
    // Checking the box from the state must not journal it as a change by the candidate.
    const QScopedValueRollback showing(m_showing, true);
    ChkMark->setChecked(ctx.state.MarkFlags[ctx.state.CurrentQuestion - 1] == store::kMarked);
}

void Frm_Basic::storeCurrent(paper::QuestionType type)
{
    switch (type) {
    case paper::QuestionType::SingleChoice:
    case paper::QuestionType::MultipleChoice:
    case paper::QuestionType::TrueFalse:
        storeShownChoice(type);
        break;
    case paper::QuestionType::FillIn:
        StoreFillIn();
        break;
    }
}

// ---- navigation ----------------------------------------------------------------------------

void Frm_Basic::onCmdNextClick()
{
    // Order matters: everything is stored into the slot of the question being left before
    // CurrentQuestion changes, and the new question is shown from its own slot after.
    store::SharedState& s = ctx.state;
    const store::PaperConfig& c = s.paperConfig;
    // Moving forward always leaves a question behind, so Previous is enabled again.
    CmdPrevious->setEnabled(true);
    // At the last question, Next is disabled with a message; the next Previous click enables it
    // again.
    if (s.CurrentQuestion >= c.totalQuestions()) {
        boundaryMessage(QStringLiteral("已经是最后一题！"));
        CmdNext->setEnabled(false);
        CmdPrevious->setFocus();
        return;
    }
    journalShownAnswer();
    StoreMark();
    const paper::QuestionType leaving = typeOfCurrent();
    storeCurrent(leaving);
    ++s.CurrentQuestion;
    // Within the same type only the display routine runs; entering the next type present also
    // switches the controls.
    const paper::QuestionType entering = typeOfCurrent();
    // Same type: only texts and answer change. New type: the control groups are switched too.
    showQuestion(entering, entering != leaving ? Controls::Switch : Controls::Keep);
    RestoreMark();
    // The journal learns the new position after the question is on screen.
    journalMove();
    CmdNext->setFocus();
}

void Frm_Basic::onCmdPreviousClick()
{
    store::SharedState& s = ctx.state;
    CmdNext->setEnabled(true);
    // At question 1, Previous is disabled with a message; the next Next click enables it again.
    if (s.CurrentQuestion <= 1) {
        boundaryMessage(QStringLiteral("已经是第一题！"));
        CmdPrevious->setEnabled(false);
        CmdNext->setFocus();
        return;
    }
    journalShownAnswer();
    StoreMark();
    const paper::QuestionType leaving = typeOfCurrent();
    // The button stays out of the way while a fill-in question is left.
    if (leaving == paper::QuestionType::FillIn)
        CmdPrevious->hide();
    storeCurrent(leaving);
    --s.CurrentQuestion;
    const paper::QuestionType entering = typeOfCurrent();
    // The true/false layout leaves the text box as it is, so it goes first.
    if (leaving == paper::QuestionType::FillIn && entering != paper::QuestionType::FillIn)
        TCtext->hide();
    showQuestion(entering, entering != leaving ? Controls::Switch : Controls::Keep);
    // Shown again once the new question is on screen, so Previous is hidden only while a fill-in
    // question is being left.
    if (leaving == paper::QuestionType::FillIn)
        CmdPrevious->show();
    RestoreMark();
    journalMove();
    CmdPrevious->setFocus();
}

void Frm_Basic::onCmdOverClick()
{
    CmdNext->setEnabled(true);
    CmdPrevious->setEnabled(true);
    // Saves everything from the shown question before the sheet reads the state.
    journalShownAnswer();
    StoreMark();
    storeCurrent(typeOfCurrent());
    // The answer sheet always starts afresh from the answers saved now.
    if (ctx.windows.isLoaded(WindowNames::kAnswer))
        ctx.windows.unload(WindowNames::kAnswer);
    ctx.windows.show(WindowNames::kAnswer);
    // Only hidden, not unloaded: the sheet comes back through jumpTo() on this same instance.
    ctx.windows.hide(formName());
}

void Frm_Basic::onTmr2Tick()
{
    // The kiosk style is applied again on every tick, once a second.
    platform::makeKiosk(this);
    setWindowTitle(tickCountdown(m_caption));
    // The clock shows the state's ClockNow rather than reading the clock again.
    m_clock->showTime(ctx.state, ctx.state.ClockNow, m_caption.notice());
}

// ---- keyboard -----------------------------------------------------------------------------

QList<QAbstractButton*> Frm_Basic::shownOptions() const
{
    // The buttons of the current question's type in option order; empty for fill-in.
    QList<QAbstractButton*> options;
    switch (typeOfCurrent()) {
    case paper::QuestionType::SingleChoice:
        options = QList<QAbstractButton*>(OptA.begin(), OptA.end());
        break;
    case paper::QuestionType::MultipleChoice:
        options = QList<QAbstractButton*>(ChkA.begin(), ChkA.end());
        break;
    case paper::QuestionType::TrueFalse:
        options = QList<QAbstractButton*>(OptJA.begin(), OptJA.end());
        break;
    case paper::QuestionType::FillIn:
        break;
    }
    return options;
}

void Frm_Basic::focusAnswer()
{
    // Fill-in puts the focus in the text box; choice types focus the checked option, or the first
    // one if none is checked.
    if (typeOfCurrent() == paper::QuestionType::FillIn) {
        TCtext->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<QAbstractButton*> options = shownOptions();
    if (options.isEmpty())
        return;
    QAbstractButton* target = options.first();
    for (QAbstractButton* b : options)
        if (b->isChecked()) {
            target = b;
            break;
        }
    target->setFocus(Qt::OtherFocusReason);
}

void Frm_Basic::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // Each time the window appears, the focus goes to the answer of the shown question.
    focusAnswer();
}

void Frm_Basic::keyPressEvent(QKeyEvent* event)
{
    const QList<QAbstractButton*> options = shownOptions();
    // While a line edit has the focus, keys go to editing and never choose an option.
    const bool typing = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
    const int k = typing ? -1
                         : OptionKeys::optionFor(*event, int(options.size()),
                                                 typeOfCurrent() == paper::QuestionType::TrueFalse);
    // Keys that give no option, or an option hidden or disabled, go to the default handling.
    if (k < 0 || !options[k]->isVisible() || !options[k]->isEnabled()) {
        Form::keyPressEvent(event);
        return;
    }
    // A choice is chosen, a tick toggled; the state change journals the answer.
    if (qobject_cast<QCheckBox*>(options[k]))
        options[k]->toggle();
    else
        options[k]->setChecked(true);
    options[k]->setFocus(Qt::ShortcutFocusReason);
    event->accept();
}

bool Frm_Basic::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QList<QAbstractButton*> options = shownOptions();
        const auto current = options.indexOf(qobject_cast<QAbstractButton*>(watched));
        const bool radio = qobject_cast<QRadioButton*>(watched) != nullptr;
        // Only bare arrows, or arrows from the keypad, on a radio of the shown group; any other
        // modifier passes the key on.
        if (radio && current >= 0 && !(key->modifiers() & ~Qt::KeypadModifier)) {
            const int next = OptionKeys::arrowTarget(key->key(), int(current), int(options.size()));
            if (next >= 0) {
                options[next]->setChecked(true);
                options[next]->setFocus(Qt::TabFocusReason);
                // Consuming the key keeps the default radio arrow handling from moving the focus a
                // second time.
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- answer journal ------------------------------------------------------------------------

void Frm_Basic::journalShownAnswer()
{
    // Stops any pending pause, so typing already journaled here is not journaled again when the
    // timer fires.
    m_fillPause->stop();
    store::SharedState& s = ctx.state;
    store::AnswerJournal* journal = s.journal.get();
    const int slot = s.CurrentQuestion - 1;
    // Without a journal or a valid slot, nothing is written.
    if (!journal || slot < 0 || slot >= paper::kMaxQuestions)
        return;
    // As the store routines take them: a choice group with nothing selected keeps the answer.
    const paper::QuestionType type = typeOfCurrent();
    // Fill-in always writes its text, even empty; a choice type writes only when shownMask gives a
    // mask.
    if (type == paper::QuestionType::FillIn)
        journal->setFillAnswer(slot, TCtext->text());
    else if (const auto mask = shownMask(type))
        journal->setChoice(slot, *mask);
    // The mark is written on every call, whatever the answer did.
    journal->setMark(slot, ChkMark->isChecked());
}

void Frm_Basic::onAnswerChanged()
{
    // Used by every button and mark toggle, so changes made while m_showing is raised are dropped
    // here.
    if (!m_showing)
        journalShownAnswer();
}

void Frm_Basic::journalMove()
{
    if (store::AnswerJournal* journal = ctx.state.journal.get())
        journal->setCurrentQuestion(ctx.state.CurrentQuestion);
}

// ---- used by the answer sheet --------------------------------------------------------------

void Frm_Basic::setKeyVisible(bool visible)
{
    // The sheet's check box controls whether the key label is visible.
    LblKey->setVisible(visible);
}

void Frm_Basic::resetChoiceControls()
{
    // Clearing the check boxes must not reach the journal as the candidate's change.
    const QScopedValueRollback showing(m_showing, true);
    placeChoiceControls();
    for (QCheckBox* box : ChkA) {
        box->setChecked(false);
        box->hide();
    }
}

void Frm_Basic::jumpTo(int number, bool keyVisible)
{
    // Held for the whole jump, so every control set on the way back stays out of the journal.
    const QScopedValueRollback showing(m_showing, true);
    setKeyVisible(keyVisible);
    // onCmdOverClick hid this window when the sheet opened, so it is shown again first.
    ctx.windows.show(formName());
    // The options are cleared before the new number is set, so restoreSingleChoice can restore
    // exact masks only.
    resetChoiceControls();
    // number counts from 1, as the sheet passes row + 1.
    ctx.state.CurrentQuestion = number;
    RestoreMark();
    showFromSheet();
    journalMove();
    // Restores the button's caption to the one load() gives it.
    CmdOver->setText(QStringLiteral("查看(&K)"));
    focusAnswer();
}

void Frm_Basic::showFromSheet()
{
    const paper::QuestionType type = typeOfCurrent();
    // The true/false layout leaves the text box as it is; the sheet hides it for every choice
    // type.
    if (type == paper::QuestionType::TrueFalse)
        TCtext->hide();
    // Always a full switch of the controls, since the previous question's type is not known here.
    showQuestion(type, Controls::Switch, Arrival::FromSheet);
}
