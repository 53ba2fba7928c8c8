#include "AnswerKeys.h"

#include <algorithm>

namespace paper {

std::optional<QString> normalKey(int type, const QString& key)
{
    const QString k = key.trimmed();
    switch (type) {
    case 1: {
        const QString u = k.toUpper();
        if (u.size() == 1 && u[0] >= QLatin1Char('A') && u[0] <= QLatin1Char('D'))
            return u;
        return std::nullopt;
    }
    case 2: {
        QString u = k.toUpper();
        if (u.isEmpty())
            return std::nullopt;
        std::sort(u.begin(), u.end());
        for (int i = 0; i < u.size(); ++i) {
            if (u[i] < QLatin1Char('A') || u[i] > QLatin1Char('E') || (i > 0 && u[i] == u[i - 1]))
                return std::nullopt;
        }
        return u;
    }
    case 3: {
        // A spreadsheet's TRUE/FALSE and the marks teachers write for right and wrong.
        static const QStringList yes{QStringLiteral("Y"),    QStringLiteral("T"),
                                     QStringLiteral("TRUE"), QStringLiteral("正确"),
                                     QStringLiteral("对"),   QStringLiteral("√"),
                                     QStringLiteral("✓"),    QStringLiteral("✔")};
        static const QStringList no{QStringLiteral("N"),     QStringLiteral("F"),
                                    QStringLiteral("FALSE"), QStringLiteral("错误"),
                                    QStringLiteral("错"),    QStringLiteral("×"),
                                    QStringLiteral("✗"),     QStringLiteral("✘")};
        const QString u = k.toUpper();
        if (yes.contains(u))
            return QStringLiteral("Y");
        if (no.contains(u))
            return QStringLiteral("N");
        return std::nullopt;
    }
    case 4:
        if (k.isEmpty())
            return std::nullopt;
        return k;
    default:
        return std::nullopt;
    }
}

QString keyProblem(int type, const QString& key, const QStringList& options)
{
    const auto normal = normalKey(type, key);
    if (!normal) {
        switch (type) {
        case 1:
            return QStringLiteral("单选题的答案应为 A、B、C、D 中的一个字母，现为“%1”").arg(key);
        case 2:
            return QStringLiteral("多选题的答案应为 A 到 E 中不重复的字母（如 ACD），现为“%1”")
                .arg(key);
        case 3:
            return QStringLiteral("判断题的答案应为 Y、N、正确、错误、对、错、√、×、T、F、TRUE 或 "
                                  "FALSE，现为“%1”")
                .arg(key);
        default:
            return QStringLiteral("填空题的答案为空");
        }
    }
    if (type == 1 || type == 2) {
        for (const QChar c : *normal) {
            if (options.value(c.unicode() - 'A').trimmed().isEmpty())
                return QStringLiteral("答案“%1”中的选项 %2 没有内容").arg(key.trimmed(), c);
        }
    }
    return {};
}

QString storedKeyProblem(int type, const QString& key, const QStringList& options)
{
    const QString problem = keyProblem(type, key, options);
    if (!problem.isEmpty())
        return problem;
    const QString normal = *normalKey(type, key);
    if (normal.compare(key.trimmed(), Qt::CaseInsensitive) != 0)
        return QStringLiteral("答案“%1”应写作“%2”").arg(key, normal);
    return {};
}

} // namespace paper
