#include "QuestionRows.h"

#include "paper/PaperSupply.h"

#include <algorithm>

namespace QuestionRows {

const QStringList& header()
{
    static const QStringList h{
        QStringLiteral("题型"), QStringLiteral("章节"), QStringLiteral("题目"),
        QStringLiteral("答案"), QStringLiteral("A"),    QStringLiteral("B"),
        QStringLiteral("C"),    QStringLiteral("D"),    QStringLiteral("E")};
    return h;
}

QString typeName(int type)
{
    static const QStringList names{QStringLiteral("单选"), QStringLiteral("多选"),
                                   QStringLiteral("判断"), QStringLiteral("填空")};
    return names.value(type - 1);
}

std::optional<int> typeOf(const QString& cell)
{
    const QString t = cell.trimmed();
    for (int type = 1; type <= 4; ++type) {
        if (t == QString::number(type) || t == typeName(type) ||
            t == paper::typeTitle(paper::typeAt(type - 1)))
            return type;
    }
    if (t == QStringLiteral("是非") || t == QStringLiteral("是非题"))
        return 3;
    return std::nullopt;
}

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
        const QString u = k.toUpper();
        if (u == QLatin1String("Y") || u == QLatin1String("T") || k == QStringLiteral("正确"))
            return QStringLiteral("Y");
        if (u == QLatin1String("N") || u == QLatin1String("F") || k == QStringLiteral("错误"))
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
            return QStringLiteral("判断题的答案应为 Y、N、正确、错误、T 或 F，现为“%1”").arg(key);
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

QList<Question> convert(const SheetRows& rows, QList<Problem>& problems)
{
    QList<Question> questions;
    bool first = true;
    for (const SheetRow& row : rows) {
        QStringList cells = row.cells;
        while (!cells.isEmpty() && cells.back().trimmed().isEmpty())
            cells.removeLast();
        if (cells.isEmpty())
            continue;
        if (first) {
            first = false;
            QStringList trimmed;
            for (const QString& c : cells.mid(0, 4))
                trimmed << c.trimmed();
            if (trimmed == header().mid(0, 4))
                continue;
        }
        auto fail = [&](const QString& why) { problems.append({row.line, why}); };
        if (cells.size() > header().size()) {
            fail(QStringLiteral("有 %1 列，最多应有 %2 列（%3）")
                     .arg(cells.size())
                     .arg(header().size())
                     .arg(header().join(QLatin1Char(','))));
            continue;
        }
        while (cells.size() < header().size())
            cells << QString();
        const auto type = typeOf(cells[0]);
        if (!type) {
            fail(QStringLiteral("题型“%1”不对，应为 单选、多选、判断、填空 或 1 到 4")
                     .arg(cells[0]));
            continue;
        }
        Question q;
        q.type = *type;
        q.section = cells[1];
        q.content = cells[2];
        q.options = cells.mid(4, 5);
        if (q.content.trimmed().isEmpty()) {
            fail(QStringLiteral("题目为空"));
            continue;
        }
        const QString problem = keyProblem(q.type, cells[3], q.options);
        if (!problem.isEmpty()) {
            fail(problem);
            continue;
        }
        q.key = *normalKey(q.type, cells[3]);
        questions << q;
    }
    return questions;
}

QStringList rowOf(const Question& q)
{
    QStringList row{typeName(q.type), q.section, q.content, q.key};
    for (int i = 0; i < 5; ++i)
        row << q.options.value(i);
    return row;
}

} // namespace QuestionRows
