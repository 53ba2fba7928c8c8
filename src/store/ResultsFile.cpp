#include "ResultsFile.h"

#include "AnswerJournal.h"
#include "Connection.h"
#include "ResultRow.h"
#include "SharedState.h"
#include "StoreError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace store {

namespace ResultsFile {

QString fileNameFor(const QString& studentNo, const QString& studentName)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // The typed part is made safe before the extension is added, so that a number and name
    // made of dots only keep ".mdb".
    QString stem = studentNo + studentName;
    for (QChar& ch : stem) {
        if (forbidden.contains(ch) || ch.category() == QChar::Other_Control)
            ch = QLatin1Char('_');
    }
    for (int i = 0; i < stem.size() && stem[i] == QLatin1Char('.'); ++i)
        stem[i] = QLatin1Char('_');
    // Device names that Windows will not create as files (CON, NUL, COM1, ...).
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(stem.section(QLatin1Char('.'), 0, 0)).hasMatch())
        stem.prepend(QLatin1Char('_'));
    // File names hold at most 255 bytes: a longer number and name is cut at a character
    // boundary and told apart from other long ones by a short digest of the whole text.
    constexpr int kMaxStemBytes = 200;
    if (stem.toUtf8().size() > kMaxStemBytes) {
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(stem.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
        QString cut;
        for (const QChar ch : stem) {
            if ((cut + ch).toUtf8().size() > kMaxStemBytes - 11)
                break;
            cut += ch;
        }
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

QString journalPathFor(const QString& resultsDir, const QString& studentNo,
                       const QString& studentName)
{
    return AnswerJournal::pathForResultsFile(pathFor(resultsDir, studentNo, studentName));
}

QString createTableStatement()
{
    return QStringLiteral("create table 成绩(学号 text(16),姓名 text(16),总分 integer,单选题 "
                          "integer,多选题 integer,是非题 integer,填空题 integer,试卷号 "
                          "text(20),提交时间 text(20),IP地址 text(15))");
}

bool holdsRow(const QString& path, const QString& password, const ResultRow& row)
{
    if (!QFileInfo::exists(path))
        return false;
    Connection results(path, password);
    if (!results.tableExists(QStringLiteral("成绩")))
        return false;
    return results
               .scalar(
                   QStringLiteral("select count(*) from 成绩 where 学号 is ?1 and 姓名 is ?2 and "
                                  "单选题 is ?3 and 多选题 is ?4 and 是非题 is ?5 and 填空题 is "
                                  "?6 and 总分 is ?7 and 试卷号 is ?8 and 提交时间 is ?9 and "
                                  "IP地址 is ?10"),
                   {row.studentNo, row.studentName, row.single, row.multiple, row.trueFalse,
                    row.fillIn, row.total, row.paper, row.submitted, row.ipAddress})
               .toInt() > 0;
}

} // namespace ResultsFile

base::Result<> RecordResult(const ResultRow& row, const Settings& settings)
{
    using Kind = base::Error::Kind;
    const QString path = ResultsFile::pathFor(settings.resultsDir, row.studentNo, row.studentName);
    const auto failure = [&](Kind kind, const QString& reason) {
        return base::fail(kind, QStringLiteral("成绩没有保存到成绩文件“%1”。\r原因：%2")
                                    .arg(QDir::toNativeSeparators(path), reason));
    };
    if (settings.resultsDir.isEmpty())
        return failure(Kind::BadInput, QStringLiteral("没有设置成绩文件夹。"));
    if (!QDir().mkpath(settings.resultsDir))
        return failure(Kind::Io, QStringLiteral("无法创建成绩文件夹“%1”。")
                                     .arg(QDir::toNativeSeparators(settings.resultsDir)));
    try {
        Connection results(path, settings.dbPassword, Connection::Mode::CreateIfMissing);
        results.execute(QStringLiteral("PRAGMA synchronous=FULL"));
        Transaction transaction(results);
        if (!results.tableExists(QStringLiteral("成绩")))
            results.execute(ResultsFile::createTableStatement());
        const int added = results.execute(
            QStringLiteral("insert into 成绩(学号,姓名,单选题,多选题,是非题,填空题,总分,试卷号,"
                           "提交时间,IP地址) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"),
            {row.studentNo, row.studentName, row.single, row.multiple, row.trueFalse, row.fillIn,
             row.total, row.paper, row.submitted, row.ipAddress});
        if (added != 1)
            return failure(Kind::Internal, QStringLiteral("成绩记录没有写入数据表“成绩”。"));
        transaction.commit();
    } catch (const StoreError& e) {
        return failure(e.kind(), e.message());
    }
    return {};
}

base::Result<> completeRecording(const QString& journalPath, const JournalState& journal,
                                 const Settings& settings)
{
    using Kind = base::Error::Kind;
    if (!journal.submission)
        return base::fail(Kind::BadInput, QStringLiteral("答题记录“%1”里没有要保存的成绩。")
                                              .arg(QDir::toNativeSeparators(journalPath)));
    const ResultRow& row = *journal.submission;
    const QString path = ResultsFile::pathFor(settings.resultsDir, row.studentNo, row.studentName);
    bool present = false;
    try {
        present = ResultsFile::holdsRow(path, settings.dbPassword, row);
    } catch (const StoreError& e) {
        return base::fail(e.kind(), QStringLiteral("成绩文件“%1”无法读取。\r原因：%2")
                                        .arg(QDir::toNativeSeparators(path), e.message()));
    }
    if (!present) {
        if (auto recorded = RecordResult(row, settings); !recorded)
            return recorded;
    }
    if (!AnswerJournal(journalPath, settings.dbPassword).remove())
        return base::fail(Kind::Io, QStringLiteral("成绩已经保存，但答题记录“%1”无法删除。")
                                        .arg(QDir::toNativeSeparators(journalPath)));
    return {};
}

} // namespace store
