#include "PaperComposition.h"

#include <QRegularExpression>
#include <limits>

namespace PaperComposition {

namespace {
constexpr int kMinTotal = 20;
constexpr int kMaxTotal = 100;
constexpr int kSlots = 101; // questions a paper can hold
} // namespace

std::optional<int> readCount(const QString& text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*([+-]?)([0-9]+)\\s*$"));
    const auto match = wholeNumber.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = match.captured(2).toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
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
    if (counts.sum() > std::numeric_limits<qint16>::max())
        return {Problem::Unreadable, counts};
    if (counts.sum() < kMinTotal || counts.sum() > kMaxTotal)
        return {Problem::OutOfRange, counts};
    if (counts.sum() + qMax(0, fillIn) > kSlots)
        return {Problem::TooManySlots, counts};
    return {Problem::None, counts};
}

QList<Shortage> shortages(const Counts& counts, int singleHeld, int multipleHeld, int trueFalseHeld)
{
    QList<Shortage> result;
    const auto add = [&result](const char* name, int asked, int held) {
        if (asked > held)
            result.append({QString::fromUtf8(name), asked, held});
    };
    add("单选题", counts.single, singleHeld);
    add("多选题", counts.multiple, multipleHeld);
    add("判断题", counts.trueFalse, trueFalseHeld);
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

QString refusalText(Problem problem, int fillIn)
{
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::Unreadable:
        return QStringLiteral("确认合法输入");
    case Problem::OutOfRange:
        return QStringLiteral("所确认输入的题目总数要在20~100的范围之内！");
    case Problem::TooManySlots:
        return QStringLiteral(
                   "每套试卷另有填空题 %1 道，单选题、多选题和判断题合计不能超过 %2 道！")
            .arg(fillIn)
            .arg(kSlots - fillIn);
    }
    return {};
}

} // namespace PaperComposition
