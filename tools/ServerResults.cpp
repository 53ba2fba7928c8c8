/*
 * Reads every row of the server's results table into the Collected shape that folder collection
 * produces, then sorts it and adds sitting counts through ResultsCollect::finish.
 */
#include "ServerResults.h"

#include "server/PgConnection.h"
#include "store/StoreError.h"

namespace ServerResults {

ResultsCollect::Collected collect(server::PgConnection& connection, QDeadlineTimer deadline)
{
    auto rows = connection.exec(
        QStringLiteral("SELECT student_no, student_name, total, single, multiple, true_false, "
                       "fill_in, paper, submitted, ip_address, host_name, resumes "
                       "FROM orlivane.results"),
        {}, deadline);
    if (!rows)
        throw store::StoreError(rows.error());
    ResultsCollect::Collected c;
    c.columns =
        QStringList{QStringLiteral("学号"),   QStringLiteral("姓名"),   QStringLiteral("总分"),
                    QStringLiteral("单选题"), QStringLiteral("多选题"), QStringLiteral("是非题"),
                    QStringLiteral("填空题"), QStringLiteral("试卷号"), QStringLiteral("提交时间"),
                    QStringLiteral("IP地址"), QStringLiteral("文件"),   QStringLiteral("续考次数")};
    for (const QStringList& r : rows->rows) {
        QList<QVariant> row;
        // Scores and resumes are numbers; resumes none for a row sent without them.
        for (int i = 0; i < r.size(); ++i) {
            // Query positions 2 to 6 (total and four scores) and 11 (resumes) become ints, and a
            // null becomes an empty value; the rest stay text, with host_name standing under 文件.
            const bool number = (i >= 2 && i <= 6) || i == 11;
            row << (number ? (r[i].isNull() ? QVariant() : QVariant(r[i].toInt()))
                           : QVariant(r[i]));
        }
        c.rows << row;
    }
    // The server counts as one source file.
    c.files = 1;
    ResultsCollect::finish(c);
    return c;
}

} // namespace ServerResults
