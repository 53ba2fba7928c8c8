#include "PaperSupply.h"

namespace paper {

QString typeTitle(QuestionType type)
{
    switch (type) {
    case QuestionType::SingleChoice:
        return QStringLiteral("单选题");
    case QuestionType::MultipleChoice:
        return QStringLiteral("多选题");
    case QuestionType::TrueFalse:
        return QStringLiteral("判断题");
    case QuestionType::FillIn:
        return QStringLiteral("填空题");
    }
    return {};
}

std::optional<QString> supplyProblem(const PerType& asked, const PerType& held)
{
    for (int t = 0; t < 4; ++t) {
        // Every paper starts with a single-choice question, so the bank must hold one even when
        // the paper asks for none.
        const bool required = typeAt(t) == QuestionType::SingleChoice;
        if (asked[t] <= held[t] && !(required && held[t] <= 0))
            continue;
        const QString name = typeTitle(typeAt(t));
        if (held[t] <= 0)
            return QStringLiteral("题库中没有%1，无法组卷。\r试卷需要%1 %2 道，题库中有 0 道。")
                .arg(name)
                .arg(asked[t]);
        return QStringLiteral("题库中的%1不够，无法组卷。\r试卷需要%1 %2 道，题库中只有 %3 道。")
            .arg(name)
            .arg(asked[t])
            .arg(held[t]);
    }
    return std::nullopt;
}

} // namespace paper
