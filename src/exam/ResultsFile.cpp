/*
 * Names the candidate's results file and appends one results row to it. fileNameFor turns the
 * typed number and name into a file name, and pathFor joins that name to the results folder.
 * RecordResult opens or creates the database at that path, adds the table if it is absent and
 * inserts the row. Every failure comes back as a message text, never as an exception.
 */
#include "ResultsFile.h"

#include "ResultRow.h"
#include "store/Connection.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

namespace ResultsFile {

QString fileNameFor(const QString& studentNo, const QString& studentName)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // The typed part is made safe before the extension is added, so that a number and name
    // made of dots only keep ".mdb".
    QString stem = studentNo + studentName;
    // Each forbidden or control character is replaced in place, so the stem keeps its length:
    // "a/b" becomes "a_b".
    for (QChar& ch : stem) {
        if (forbidden.contains(ch) || ch.category() == QChar::Other_Control)
            ch = QLatin1Char('_');
    }
    // Only the leading run of dots is replaced: "..x.y" becomes "__x.y", while later dots stay.
    for (int i = 0; i < stem.size() && stem[i] == QLatin1Char('.'); ++i)
        stem[i] = QLatin1Char('_');
    // Device names that Windows will not create as files (CON, NUL, COM1, ...).
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only the part before the first dot is compared, so both "CON" and "con.x" get a leading '_'
    // ("_con.x").
    if (device.match(stem.section(QLatin1Char('.'), 0, 0)).hasMatch())
        stem.prepend(QLatin1Char('_'));
    // File names hold at most 255 bytes: a longer number and name is cut at a character
    // boundary and told apart from other long ones by a short digest of the whole text.
    constexpr int kMaxStemBytes = 200;
    // The UTF-8 byte count decides, not the character count. A Chinese character takes 3 bytes, so
    // 67 of them already pass 200.
    if (stem.toUtf8().size() > kMaxStemBytes) {
        // The digest is taken over the whole stem before cutting. Two long stems that share their
        // first 189 bytes therefore still get different names.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(stem.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
        QString cut;
        for (const QChar ch : stem) {
            // Room is left for '_' and the 10 digest characters, so the cut text holds at most 189
            // bytes and the stem at most 200.
            if ((cut + ch).toUtf8().size() > kMaxStemBytes - 11)
                break;
            cut += ch;
        }
        // A character outside the BMP is two QChars. If the loop stopped after the high half, that
        // half is dropped so that no broken character remains.
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
        stem = cut + QLatin1Char('_') + digest;
    }
    return stem + QStringLiteral(".mdb");
}

QString pathFor(const QString& resultsDir, const QString& studentNo, const QString& studentName)
{
    return QDir(resultsDir).filePath(fileNameFor(studentNo, studentName));
}

QString createTableStatement()
{
    return QStringLiteral("create table 成绩(学号 text(16),姓名 text(16),总分 integer,单选题 "
                          "integer,多选题 integer,是非题 integer,填空题 integer,试卷号 "
                          "text(20),提交时间 text(20),IP地址 text(15))");
}

} // namespace ResultsFile

std::optional<QString> RecordResult(const ResultRow& row, const store::Settings& settings)
{
    const QString path = ResultsFile::pathFor(settings.resultsDir, row.studentNo, row.studentName);
    // Every failure message names the full path with native separators and the given reason.
    const auto failure = [&](const QString& reason) {
        return QStringLiteral("成绩没有保存到成绩文件“%1”。\r原因：%2")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    // An empty folder setting is refused before anything touches the disk.
    if (settings.resultsDir.isEmpty())
        return failure(QStringLiteral("没有设置成绩文件夹。"));
    if (!QDir().mkpath(settings.resultsDir))
        return failure(QStringLiteral("无法创建成绩文件夹“%1”。")
                           .arg(QDir::toNativeSeparators(settings.resultsDir)));
    try {
        store::Connection results(path, settings.dbPassword,
                                  store::Connection::Mode::CreateIfMissing);
        // Full sync makes the commit wait until the row is written to the disk.
        results.execute(QStringLiteral("PRAGMA synchronous=FULL"));
        // Creating the table and inserting the row share this one transaction, which is committed
        // only after the insert count is checked.
        store::Transaction transaction(results);
        if (!results.tableExists(QStringLiteral("成绩")))
            results.execute(ResultsFile::createTableStatement());
        const int added = results.execute(
            QStringLiteral("insert into 成绩(学号,姓名,单选题,多选题,是非题,填空题,总分,试卷号,"
                           "提交时间,IP地址) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"),
            {row.studentNo, row.studentName, row.single, row.multiple, row.trueFalse, row.fillIn,
             row.total, row.paper, row.submitted, row.ipAddress});
        // The insert must report exactly one added row. Any other count returns before the commit.
        if (added != 1)
            return failure(QStringLiteral("成绩记录没有写入数据表“成绩”。"));
        transaction.commit();
    } catch (const store::StoreError& e) {
        return failure(e.message());
    }
    return std::nullopt;
}
