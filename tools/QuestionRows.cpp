#include "QuestionRows.h"

#include "paper/AnswerKeys.h"
#include "paper/PaperSupply.h"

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
    return paper::normalKey(type, key);
}

QString keyProblem(int type, const QString& key, const QStringList& options)
{
    return paper::keyProblem(type, key, options);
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
