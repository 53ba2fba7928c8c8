#include "server/BankUpdate.h"

#include "server/InstalledBank.h"
#include "server/PgConnection.h"
#include "server/Sha256.h"
#include "store/Connection.h"
#include "store/FolderSync.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QVector>
#include <cstdio>

namespace server::BankUpdate {

namespace {

// The random-paper marks a bank holds: the questions whose mark is set, with it (a bank of many
// thousand questions has drawn few of them).
QVector<QPair<QString, qint64>> marksOf(const QString& bankPath, const QString& password)
{
    QVector<QPair<QString, qint64>> marks;
    store::Connection db(bankPath, password);
    store::Statement st(
        db, QStringLiteral("SELECT subjectid, Choosen FROM subjects WHERE Choosen <> 0"));
    while (st.step())
        marks.append({st.column(0).toString(), st.column(1).toLongLong()});
    return marks;
}

// Opens the new file with the password (proving it is a bank this PC can read) and gives it the
// PC's own marks.
void carryMarks(const QString& newPath, const QString& oldPath, const QString& password)
{
    const auto marks =
        QFileInfo::exists(oldPath) ? marksOf(oldPath, password) : QVector<QPair<QString, qint64>>();
    store::Connection db(newPath, password);
    db.execute(QStringLiteral("PRAGMA synchronous=FULL"));
    store::Transaction t(db);
    db.execute(QStringLiteral("UPDATE subjects SET Choosen = 0"), {});
    for (const auto& [id, mark] : marks)
        db.execute(QStringLiteral("UPDATE subjects SET Choosen = ? WHERE subjectid = ?"),
                   {mark, id});
    t.commit();
}

} // namespace

QByteArray sha256Of(const QString& path)
{
    return Sha256::ofFile(path);
}

base::Result<int> publish(PgConnection& connection, const QString& bankPath,
                          const QString& password, QDeadlineTimer deadline)
{
    try {
        store::Connection check(bankPath, password);
        if (!check.tableExists(QStringLiteral("subjects")) ||
            !check.tableExists(QStringLiteral("paper")))
            return base::fail(
                base::Error::Kind::BadInput,
                QStringLiteral("“%1”不是考试程序的题库。").arg(QDir::toNativeSeparators(bankPath)));
    } catch (const store::StoreError& e) {
        return base::fail(e.error());
    }
    QFile f(bankPath);
    if (!f.open(QIODevice::ReadOnly))
        return base::fail(
            base::Error::Kind::Io,
            QStringLiteral("无法读取题库“%1”。").arg(QDir::toNativeSeparators(bankPath)),
            f.errorString());
    const QByteArray content = f.readAll();
    auto inserted =
        connection.exec(QStringLiteral("INSERT INTO orlivane.bank(sha256, content) VALUES ($1, $2) "
                                       "RETURNING version"),
                        {QString::fromLatin1(Sha256::of(content)), content}, deadline);
    if (!inserted)
        return base::fail(inserted.error());
    return inserted->rows.value(0).value(0).toInt();
}

Outcome fromServer(const QString& bankPath, const QString& password, const QString& connInfo,
                   QDeadlineTimer deadline)
{
    Outcome outcome;
    const auto keep = [&outcome](const QString& why) {
        outcome.kind = Outcome::Kind::LocalBankKept;
        outcome.message = QStringLiteral("没有从考场服务器更新题库（%1），使用本机题库。").arg(why);
        return outcome;
    };
    auto connection = PgConnection::open(connInfo, deadline);
    if (!connection)
        return keep(QStringLiteral("连接不上服务器"));
    auto newest =
        (*connection)
            ->exec(QStringLiteral(
                       "SELECT version, sha256 FROM orlivane.bank ORDER BY version DESC LIMIT 1"),
                   {}, deadline);
    if (!newest)
        return keep(newest.error().message);
    if (newest->rows.isEmpty())
        return outcome; // nothing published: the PC's own bank is the bank
    outcome.version = newest->rows[0][0].toInt();
    const QByteArray sha = newest->rows[0][1].toLatin1();
    // The installed published bank, changed at most in its marks, or the very file published.
    if (auto note = InstalledBank::read(bankPath);
        (note && note->publishedSha == sha && note->stillHolds(bankPath, password)) ||
        sha256Of(bankPath) == sha)
        return outcome;

    // A bank of many thousand questions takes a moment to come: it gets its own time.
    constexpr int kDownloadTimeoutMs = 10000;
    auto content =
        (*connection)
            ->exec(QStringLiteral("SELECT content FROM orlivane.bank WHERE version = $1"),
                   {outcome.version}, QDeadlineTimer(kDownloadTimeoutMs));
    if (!content || content->rows.isEmpty())
        return keep(content ? QStringLiteral("题库已被删除") : content.error().message);
    // bytea comes as text in hex form: \x…
    const QString hex = content->rows[0][0];
    const QByteArray bytes = QByteArray::fromHex(hex.mid(2).toLatin1());
    if (!hex.startsWith(QStringLiteral("\\x")) || Sha256::of(bytes) != sha)
        return keep(QStringLiteral("收到的题库与发布时的校验和不符"));

    const QString beside = bankPath + QStringLiteral(".new");
    if (!store::writeSynced(beside, bytes))
        return keep(QStringLiteral("无法写入“%1”").arg(QDir::toNativeSeparators(beside)));
    InstalledBank note{sha, {}, {}};
    try {
        carryMarks(beside, bankPath, password);
        note.contents = InstalledBank::contentsOf(beside, password);
        note.stamp = InstalledBank::stampOf(beside); // a rename keeps size, time and inode
    } catch (const store::StoreError& e) {
        QFile::remove(beside);
        return keep(e.message());
    }
    const QString folder = QFileInfo(bankPath).absolutePath();
    const QString notePath = InstalledBank::notePath(bankPath);
    if (!note.writeTo(notePath + QStringLiteral(".new")) ||
        std::rename(QFile::encodeName(beside).constData(),
                    QFile::encodeName(bankPath).constData()) != 0) {
        QFile::remove(beside);
        return keep(QStringLiteral("无法替换“%1”").arg(QDir::toNativeSeparators(bankPath)));
    }
    // The note follows the bank: a crash between the two renames only fetches the bank again.
    std::rename(QFile::encodeName(notePath + QStringLiteral(".new")).constData(),
                QFile::encodeName(notePath).constData());
    store::syncFolder(folder);
    outcome.kind = Outcome::Kind::Replaced;
    outcome.message = QStringLiteral("题库已从考场服务器更新为第 %1 版。").arg(outcome.version);
    return outcome;
}

} // namespace server::BankUpdate
