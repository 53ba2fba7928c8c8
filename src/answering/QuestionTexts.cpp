/*
 * Builds the label and caption texts of the question window by joining fixed Chinese captions,
 * numbers and bare CR line breaks. Each function works alone on plain values and returns a new
 * string, so no call order matters. wrappable() is the only one that changes its input: it walks
 * the text's line-break opportunities and puts zero-width spaces only inside runs longer than
 * twelve characters.
 */
#include "QuestionTexts.h"

#include "store/SharedState.h"

#include <QTextBoundaryFinder>

namespace QuestionTexts {

namespace {
const QChar CR = QLatin1Char('\r');
}

QString subject(int number, const QString& content)
{
    return QStringLiteral("第") + QString::number(number) + QStringLiteral("题：") + CR + CR +
           content;
}

QString option(int k, const QString& text)
{
    // The letter is counted up from 'A', so k = 2 gives "C.  " before the text.
    return QChar(u'A' + k) + QStringLiteral(".  ") + text;
}

QString key(const QString& key, KeyIndent indent)
{
    QString lead;
    switch (indent) {
    case KeyIndent::Seven:
        lead = QString(7, QLatin1Char(' '));
        break;
    case KeyIndent::None:
        break;
    case KeyIndent::One:
        lead = QStringLiteral(" ");
        break;
    }
    // With KeyIndent::Seven and key "AB", the result is the caption, two CRs, seven spaces, then
    // "AB".
    return QStringLiteral("正确答案：") + CR + CR + lead + key;
}

QString heading(paper::QuestionType type)
{
    switch (type) {
    case paper::QuestionType::SingleChoice:
        return CR + QStringLiteral("  单项选择题选项：");
    case paper::QuestionType::MultipleChoice:
        return CR + QStringLiteral("  多项选择题选项：");
    case paper::QuestionType::TrueFalse:
        return CR + QStringLiteral("  判断题选项：");
    case paper::QuestionType::FillIn:
        // The first CR is made a QString so that the sum is a string join from its start; fill-in
        // headings open with two breaks, the other types with one.
        return QString(CR) + CR + QStringLiteral("  请输入填空项：");
    }
    return {};
}

QString trueFalseOption(int k, bool spaced)
{
    if (spaced)
        return k == 0 ? QStringLiteral("正 确") : QStringLiteral("错 误");
    return k == 0 ? QStringLiteral("正确") : QStringLiteral("错误");
}

QString statistics(const store::PaperConfig& c)
{
    const auto n = [](int v) { return QString::number(v); };
    return CR + QStringLiteral("   共 ") + n(c.totalQuestions()) + QStringLiteral(" 题") + CR + CR +
           QStringLiteral("  单选题:  ") + n(c.SCNo) + CR + CR + QStringLiteral("  多选题:  ") +
           n(c.SMNo) + CR + CR + QStringLiteral("  是非题:  ") + n(c.SJNo) + CR + CR +
           QStringLiteral("  填空题:  ") + n(c.STNo);
}

QString wrappable(const QString& text)
{
    // Runs up to this many characters are words a line always holds.
    constexpr qsizetype kLongestWord = 12;
    const QChar zeroWidthSpace(0x200B);
    // A Line finder reports each place a line may break; toNextBoundary() returns -1 once none is
    // left, which the check below turns into the text's end.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString out;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = breaks.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QString run = text.mid(start, end - start);
        // A run is the text between two break opportunities, its trailing space included. "hello "
        // (6) is copied whole; a 20-digit number with no break inside is one run of 20 and gets a
        // zero-width space after each digit but the last.
        if (run.size() <= kLongestWord) {
            out += run;
        } else {
            for (qsizetype i = 0; i < run.size(); ++i) {
                out += run[i];
                // Never between the two halves of a character outside the basic plane.
                if (i + 1 < run.size() && !run[i].isHighSurrogate() && !run[i + 1].isSpace())
                    out += zeroWidthSpace;
            }
        }
        start = end;
    }
    return out;
}

} // namespace QuestionTexts
