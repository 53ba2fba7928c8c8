#include "QuestionTexts.h"

#include "store/SharedState.h"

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
    return QStringLiteral("正确答案：") + CR + CR + lead + key;
}

QString heading(QuestionType type)
{
    switch (type) {
    case QuestionType::SingleChoice:
        return CR + QStringLiteral("  单项选择题选项：");
    case QuestionType::MultipleChoice:
        return CR + QStringLiteral("  多项选择题选项：");
    case QuestionType::TrueFalse:
        return CR + QStringLiteral("  判断题选项：");
    case QuestionType::FillIn:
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

QString statistics(const PaperConfig& c)
{
    const auto n = [](int v) { return QString::number(v); };
    return CR + QStringLiteral("   共 ") + n(c.totalQuestions()) + QStringLiteral(" 题") + CR + CR +
           QStringLiteral("  单选题:  ") + n(c.SCNo) + CR + CR + QStringLiteral("  多选题:  ") +
           n(c.SMNo) + CR + CR + QStringLiteral("  是非题:  ") + n(c.SJNo) + CR + CR +
           QStringLiteral("  填空题:  ") + n(c.STNo);
}

int sequenceOf(qint32 questionId)
{
    return QString::number(questionId).mid(1, 4).toInt();
}

int recordPosition(const SharedState& s, QuestionType type, qint32 questionId)
{
    int offset = 0;
    switch (type) {
    case QuestionType::SingleChoice:
        offset = 0;
        break;
    case QuestionType::MultipleChoice:
        offset = s.SCCount;
        break;
    case QuestionType::TrueFalse:
        offset = s.SCCount + s.SMCount;
        break;
    case QuestionType::FillIn:
        offset = s.SCCount + s.SMCount + s.SJCount;
        break;
    }
    return offset + sequenceOf(questionId);
}

} // namespace QuestionTexts
