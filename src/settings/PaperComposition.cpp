/*
 * Reads the three count boxes and checks their sum against 20..100 and against
 * paper::checkPaperTotal together with the fill-in questions. It then builds the texts the window
 * shows: the refusal message and a Yes/No question naming the types the bank cannot supply. Once
 * the boxes parse, check returns the counts even when it refuses them, and shortages and
 * refusalText work from those counts.
 */
#include "PaperComposition.h"

#include "paper/PaperSupply.h"
#include "paper/PaperTotal.h"

#include <QRegularExpression>
#include <limits>

namespace PaperComposition {

namespace {
constexpr int kMinTotal = 20;
constexpr int kMaxTotal = 100;

// The whole paper as checkPaperTotal takes it: the three counts and the fill-in questions.
paper::PerType paperCounts(const Counts& counts, int fillIn)
{
    // A negative fill-in count is taken as 0.
    return {counts.single, counts.multiple, counts.trueFalse, qMax(0, fillIn)};
}
} // namespace

std::optional<int> readCount(const QString& text)
{
    // The sign and the digits are captured apart, and [0-9] admits only ASCII digits.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*([+-]?)([0-9]+)\\s*$"));
    const auto match = wholeNumber.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = match.captured(2).toLongLong(&ok);
    // toLongLong fails on a string of digits too long for 64 bits, so that text also reads as
    // nothing, like any value above 32767.
    if (!ok || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    // "-0" is read as 0, while any other negative number is refused.
    if (match.captured(1) == QLatin1String("-") && value != 0)
        return std::nullopt; // a negative count is no count
    return int(value);
}

Check check(const QString& single, const QString& multiple, const QString& trueFalse, int fillIn)
{
    const auto s = readCount(single);
    const auto m = readCount(multiple);
    const auto j = readCount(trueFalse);
    if (!s || !m || !j)
        return {Problem::Unreadable, {}};
    const Counts counts{*s, *m, *j};
    // Each count may be up to 32767, so the sum can reach 98301 and this test can fire.
    if (counts.sum() > std::numeric_limits<qint16>::max())
        return {Problem::Unreadable, counts};
    if (counts.sum() < kMinTotal || counts.sum() > kMaxTotal)
        return {Problem::OutOfRange, counts};
    // This runs only for a sum in 20..100, so fill-in questions alone can push the paper past its
    // limit.
    if (!paper::checkPaperTotal(paperCounts(counts, fillIn)))
        return {Problem::TooManySlots, counts};
    return {Problem::None, counts};
}

QList<Shortage> shortages(const Counts& counts, int singleHeld, int multipleHeld, int trueFalseHeld)
{
    QList<Shortage> result;
    const auto add = [&result](paper::QuestionType type, int asked, int held) {
        if (asked > held)
            result.append({paper::typeTitle(type), asked, held});
    };
    add(paper::QuestionType::SingleChoice, counts.single, singleHeld);
    add(paper::QuestionType::MultipleChoice, counts.multiple, multipleHeld);
    add(paper::QuestionType::TrueFalse, counts.trueFalse, trueFalseHeld);
    return result;
}

QString shortageQuestion(const QList<Shortage>& list)
{
    QString text;
    for (const Shortage& s : list)
        text += QStringLiteral("每套试卷需要%1 %2 道，题库中只有 %3 道。\r")
                    .arg(s.typeName)
                    .arg(s.asked)
                    .arg(s.held);
    return text + QStringLiteral("按这样的设置将无法组卷，仍然保存吗？");
}

QString refusalText(const Check& check, int fillIn)
{
    switch (check.problem) {
    case Problem::None:
        return {};
    case Problem::Unreadable:
        return QStringLiteral("确认合法输入");
    case Problem::OutOfRange:
        return QStringLiteral("所确认输入的题目总数要在20~100的范围之内！");
    case Problem::TooManySlots:
        // Given the same fillIn that check used, the call fails again, and its error supplies the
        // message.
        return paper::checkPaperTotal(paperCounts(check.counts, fillIn)).error().message +
               QStringLiteral("。");
    }
    return {};
}

} // namespace PaperComposition
