/*
 * Checks and normalises answer keys by question type. normalKey gives the one accepted form of a
 * key, or nothing. keyProblem turns a key with no normal form, or a choice key that names an empty
 * option, into a message. storedKeyProblem also requires the stored text to be in the normal form
 * already, apart from case and outer spaces.
 */
#include "AnswerKeys.h"

#include "PaperSupply.h"

#include <algorithm>

namespace paper {

std::optional<QString> normalKey(QuestionType type, const QString& key)
{
    const QString k = key.trimmed();
    switch (type) {
    case QuestionType::SingleChoice: {
        const QString u = k.toUpper();
        // Case is folded after trimming: " b " gives "B", while "E" or "AB" give nothing.
        if (u.size() == 1 && u[0] >= QLatin1Char('A') && u[0] <= QLatin1Char('D'))
            return u;
        return std::nullopt;
    }
    case QuestionType::MultipleChoice: {
        QString u = k.toUpper();
        if (u.isEmpty())
            return std::nullopt;
        // Sorting first lets the neighbour check find repeats and gives each set of letters one
        // form. "dac" gives "ACD", while "aba" sorts to "AAB" and is refused.
        std::sort(u.begin(), u.end());
        for (int i = 0; i < u.size(); ++i) {
            if (u[i] < QLatin1Char('A') || u[i] > QLatin1Char('E') || (i > 0 && u[i] == u[i - 1]))
                return std::nullopt;
        }
        return u;
    }
    case QuestionType::TrueFalse: {
        // A spreadsheet's TRUE/FALSE and the marks teachers write for right and wrong.
        static const QStringList yes{QStringLiteral("Y"),    QStringLiteral("T"),
                                     QStringLiteral("TRUE"), QStringLiteral("正确"),
                                     QStringLiteral("对"),   QStringLiteral("√"),
                                     QStringLiteral("✓"),    QStringLiteral("✔")};
        static const QStringList no{QStringLiteral("N"),     QStringLiteral("F"),
                                    QStringLiteral("FALSE"), QStringLiteral("错误"),
                                    QStringLiteral("错"),    QStringLiteral("×"),
                                    QStringLiteral("✗"),     QStringLiteral("✘")};
        // Matching after toUpper accepts "true" or "t"; the Chinese and check marks have no case
        // and match as they are.
        const QString u = k.toUpper();
        if (yes.contains(u))
            return QStringLiteral("Y");
        if (no.contains(u))
            return QStringLiteral("N");
        return std::nullopt;
    }
    case QuestionType::FillIn:
        if (k.isEmpty())
            return std::nullopt;
        // A fill-in key is kept as written, apart from the trimmed outer spaces.
        return k;
    }
    return std::nullopt;
}

QString keyProblem(QuestionType type, const QString& key, const QStringList& options)
{
    const auto normal = normalKey(type, key);
    if (!normal) {
        const QString title = typeTitle(type);
        switch (type) {
        case QuestionType::SingleChoice:
            return QStringLiteral("%1的答案应为 A、B、C、D 中的一个字母，现为“%2”").arg(title, key);
        case QuestionType::MultipleChoice:
            return QStringLiteral("%1的答案应为 A 到 E 中不重复的字母（如 ACD），现为“%2”")
                .arg(title, key);
        case QuestionType::TrueFalse:
            return QStringLiteral("%1的答案应为 Y、N、正确、错误、对、错、√、×、T、F、TRUE 或 "
                                  "FALSE，现为“%2”")
                .arg(title, key);
        case QuestionType::FillIn:
            break;
        }
        // A fill-in key has no normal form only when it is empty after trimming.
        return QStringLiteral("%1的答案为空").arg(title);
    }
    if (type == QuestionType::SingleChoice || type == QuestionType::MultipleChoice) {
        for (const QChar c : *normal) {
            // A letter becomes an option index, so 'C' gives 2. value() gives an empty string past
            // the end of the list, so a letter with no option given counts as empty.
            if (options.value(c.unicode() - 'A').trimmed().isEmpty())
                return QStringLiteral("答案“%1”中的选项 %2 没有内容").arg(key.trimmed(), c);
        }
    }
    return {};
}

QString storedKeyProblem(QuestionType type, const QString& key, const QStringList& options)
{
    const QString problem = keyProblem(type, key, options);
    if (!problem.isEmpty())
        return problem;
    // An empty problem means normalKey returned a value, which is why it can be dereferenced here.
    const QString normal = *normalKey(type, key);
    // The comparison ignores case. "acd" passes for "ACD", but "CA" is reported as "AC", and "对"
    // is reported as "Y".
    if (normal.compare(key.trimmed(), Qt::CaseInsensitive) != 0)
        return QStringLiteral("答案“%1”应写作“%2”").arg(key, normal);
    return {};
}

} // namespace paper
