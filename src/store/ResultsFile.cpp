/*
 * Names, creates and fills a candidate's results file, and finishes recordings that an answer
 * journal was left in. fileNameFor() and pathFor() turn a number and name into a file inside the
 * results folder. RecordResult() opens or creates that file, creates 成绩 and 考试记录 when missing,
 * inserts both rows in one transaction and then syncs the folder. completeRecording() first asks
 * holdsSitting() or holdsRow() whether the row is already there, writes it only if not, then calls
 * `recorded`, and removes the journal last, so a run killed at any step can be completed again
 * without a second row.
 */
#include "ResultsFile.h"

#include "AnswerJournal.h"
#include "Connection.h"
#include "FolderSync.h"
#include "ResultRow.h"
#include "SharedState.h"
#include "StoreError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace store {

namespace {

// Used for 开始时间; its 19 characters fit the text(20) column.
const QString kTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

// The namespace of the ids made from a row (a fixed random UUID of this program's).
const QUuid kRowIdNamespace(QStringLiteral("{5d0c8f4e-2b7a-4c61-9e3f-8a1d6b2c7e90}"));

// Every column of the row, unambiguously joined: the same row always gives the same id.
QString rowIdOf(const ResultRow& row)
{
    // Each text is prefixed by its UTF-8 byte length and a colon, so moving text between columns
    // changes the data: "ab","c" gives "2:ab1:c", while "a","bc" gives "1:a2:bc".
    QByteArray data;
    for (const QString& text : {row.studentNo, row.studentName, QString::number(row.single),
                                QString::number(row.multiple), QString::number(row.trueFalse),
                                QString::number(row.fillIn), QString::number(row.total), row.paper,
                                row.submitted, row.ipAddress}) {
        const QByteArray bytes = text.toUtf8();
        data += QByteArray::number(bytes.size()) + ':' + bytes;
    }
    // A version 5 UUID is a hash of namespace and data, so the same row always gives the same id;
    // without braces it is 36 characters, which fits 考试编号 text(36).
    return QUuid::createUuidV5(kRowIdNamespace, data).toString(QUuid::WithoutBraces);
}

} // namespace

SittingRecord SittingRecord::of(const JournalState& journal, const ResultRow& row)
{
    SittingRecord r;
    // A journal without a sitting id gets the row's own id, so completing it twice gives the same
    // id.
    r.sittingId = journal.sittingId.isEmpty() ? rowIdOf(row) : journal.sittingId;
    // Left empty unless the countdown started with a valid time.
    if (journal.countdownStarted && journal.startTime.isValid())
        r.startTime = journal.startTime.toString(kTimeFormat);
    r.endTime = row.submitted;
    r.resumes = journal.resumes;
    return r;
}

namespace ResultsFile {

QString fileNameFor(const QString& studentNo, const QString& studentName)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // The typed part is made safe before the extension is added, so that a number and name
    // made of dots only keep ".mdb".
    QString stem = studentNo + studentName;
    // Each forbidden or control character becomes '_', e.g. "12/3" becomes "12_3", so no separator
    // can reach another folder.
    for (QChar& ch : stem) {
        if (forbidden.contains(ch) || ch.category() == QChar::Other_Control)
            ch = QLatin1Char('_');
    }
    // Only leading dots are replaced: "..x" becomes "__x", and a stem of dots only can no longer
    // name "." or "..".
    for (int i = 0; i < stem.size() && stem[i] == QLatin1Char('.'); ++i)
        stem[i] = QLatin1Char('_');
    // Device names that Windows will not create as files (CON, NUL, COM1, ...).
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only the part before the first dot is compared, so "nul.txt" matches and becomes "_nul.txt".
    if (device.match(stem.section(QLatin1Char('.'), 0, 0)).hasMatch())
        stem.prepend(QLatin1Char('_'));
    // File names hold at most 255 bytes: a longer number and name is cut at a character
    // boundary and told apart from other long ones by a short digest of the whole text.
    constexpr int kMaxStemBytes = 200;
    // Example: 70 Chinese characters take 210 bytes, more than 200; the cut keeps 63 of them (189
    // bytes), then '_' and 10 hex digits give 200 bytes, and ".mdb" brings the name to 204.
    if (stem.toUtf8().size() > kMaxStemBytes) {
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(stem.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
        QString cut;
        for (const QChar ch : stem) {
            if ((cut + ch).toUtf8().size() > kMaxStemBytes - 11)
                break;
            cut += ch;
        }
        // Dropping a trailing high surrogate keeps the cut from splitting a surrogate pair.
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

QString createSittingTableStatement()
{
    return QStringLiteral(
        "create table 考试记录(学号 text(16),姓名 text(16),试卷号 text(20),"
        "开始时间 text(20),结束时间 text(20),续考次数 integer,考试编号 text(36))");
}

bool holdsSitting(const QString& path, const QString& password, const QString& sittingId)
{
    // An empty id or a missing file answers false without opening anything.
    if (sittingId.isEmpty() || !QFileInfo::exists(path))
        return false;
    Connection results(path, password);
    if (!results.tableExists(kSittingTable))
        return false;
    return results
               .scalar(QStringLiteral("select count(*) from 考试记录 where 考试编号 = ?1"),
                       {sittingId})
               .toInt() > 0;
}

bool holdsRow(const QString& path, const QString& password, const ResultRow& row)
{
    if (!QFileInfo::exists(path))
        return false;
    Connection results(path, password);
    if (!results.tableExists(QStringLiteral("成绩")))
        return false;
    // SQLite's "is" treats two NULLs as equal, so a row with NULL columns still matches a row with
    // the same NULLs.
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

base::Result<> RecordResult(const ResultRow& row, const Settings& settings,
                            const std::optional<SittingRecord>& sitting)
{
    using Kind = base::Error::Kind;
    const QString path = ResultsFile::pathFor(settings.resultsDir, row.studentNo, row.studentName);
    // Every failure message names the file; the reason comes after it.
    const auto failure = [&](Kind kind, const QString& reason) {
        return base::fail(kind, QStringLiteral("成绩没有保存到成绩文件“%1”。\r原因：%2")
                                    .arg(QDir::toNativeSeparators(path), reason));
    };
    if (settings.resultsDir.isEmpty())
        return failure(Kind::BadInput, QStringLiteral("没有设置成绩文件夹。"));
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(settings.resultsDir))
        return failure(Kind::Io, QStringLiteral("无法创建成绩文件夹“%1”。")
                                     .arg(QDir::toNativeSeparators(settings.resultsDir)));
    try {
        Connection results(path, settings.dbPassword, Connection::Mode::CreateIfMissing);
        // EXTRA: the commit also syncs the folder after deleting the rollback journal, so the
        // commit itself survives a power cut.
        results.execute(QStringLiteral("PRAGMA synchronous=EXTRA"));
        // The table creations and both inserts sit in this transaction, so an early return or a
        // thrown StoreError before commit() commits none of them.
        Transaction transaction(results);
        if (!results.tableExists(QStringLiteral("成绩")))
            results.execute(ResultsFile::createTableStatement());
        if (sitting) {
            if (!results.tableExists(ResultsFile::kSittingTable))
                results.execute(ResultsFile::createSittingTableStatement());
            results.execute(QStringLiteral("insert into 考试记录(学号,姓名,试卷号,开始时间,"
                                           "结束时间,续考次数,考试编号) "
                                           "values(?1,?2,?3,?4,?5,?6,?7)"),
                            {row.studentNo, row.studentName, row.paper, sitting->startTime,
                             sitting->endTime, sitting->resumes, sitting->sittingId});
        }
        const int added = results.execute(
            QStringLiteral("insert into 成绩(学号,姓名,单选题,多选题,是非题,填空题,总分,试卷号,"
                           "提交时间,IP地址) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"),
            {row.studentNo, row.studentName, row.single, row.multiple, row.trueFalse, row.fillIn,
             row.total, row.paper, row.submitted, row.ipAddress});
        if (added != 1)
            return failure(Kind::Internal, QStringLiteral("成绩记录没有写入数据表“成绩”。"));
        transaction.commit();
    } catch (const StoreError& e) {
        // The store error's kind is passed on, so callers can tell a locked file from a full disk.
        return failure(e.kind(), e.message());
    }
    // The commit deleted the engine's rollback journal; synced with the folder, a power cut now
    // cannot bring it back and roll the row back. The file's own name (a new file) goes with it.
    if (!syncFolder(settings.resultsDir))
        return failure(Kind::Io, QStringLiteral("无法把成绩文件夹“%1”写入磁盘。")
                                     .arg(QDir::toNativeSeparators(settings.resultsDir)));
    return {};
}

base::Result<> completeRecording(const QString& journalPath, const JournalState& journal,
                                 const Settings& settings, const RowRecorded& recorded)
{
    using Kind = base::Error::Kind;
    if (!journal.submission)
        return base::fail(Kind::BadInput, QStringLiteral("答题记录“%1”里没有要保存的成绩。")
                                              .arg(QDir::toNativeSeparators(journalPath)));
    const ResultRow& row = *journal.submission;
    const QString path = ResultsFile::pathFor(settings.resultsDir, row.studentNo, row.studentName);
    bool present = false;
    try {
        // A journal with a sitting id is checked by that id; one without it by comparing every
        // column of the row.
        present = journal.sittingId.isEmpty()
                      ? ResultsFile::holdsRow(path, settings.dbPassword, row)
                      : ResultsFile::holdsSitting(path, settings.dbPassword, journal.sittingId);
    } catch (const StoreError& e) {
        return base::fail(e.kind(), QStringLiteral("成绩文件“%1”无法读取。\r原因：%2")
                                        .arg(QDir::toNativeSeparators(path), e.message()));
    }
    const SittingRecord sitting = SittingRecord::of(journal, row);
    // A row already present is not written again, but `recorded` still runs and the journal is
    // still removed, which finishes a run killed after the write.
    if (!present)
        if (auto written = RecordResult(row, settings, sitting); !written)
            return written;
    // Runs while the journal still exists, so a kill here leaves something to complete again.
    if (recorded)
        recorded(row, sitting);
    // If removal fails, the row stays written; the next try finds it present and does not add it
    // again.
    if (!AnswerJournal(journalPath, settings.dbPassword).remove())
        return base::fail(Kind::Io, QStringLiteral("成绩已经保存，但答题记录“%1”无法删除。")
                                        .arg(QDir::toNativeSeparators(journalPath)));
    return {};
}

} // namespace store
