#include "BankRekey.h"

#include "BankFile.h"
#include "FileProblem.h"
#include "store/BankSchema.h"
#include "store/Connection.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>
#include <sqlcipher/sqlite3.h>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace BankRekey {

namespace {

// Flushes a file (or folder) to the disk, so that a rename after it cannot leave a half-written
// file behind after a power cut.
bool syncToDisk(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.flush();
#endif
}

// The copy beside the bank that is rekeyed; removed unless it took the bank's place.
class Copy
{
public:
    explicit Copy(const QString& bank)
        : m_path(QFileInfo(bank).absoluteDir().filePath(
              QStringLiteral(".vexa.%1.rekey").arg(QUuid::createUuid().toString(QUuid::Id128))))
    {
    }
    ~Copy()
    {
        if (!m_moved)
            QFile::remove(m_path);
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;
    const QString& path() const { return m_path; }
    void moved() { m_moved = true; }

private:
    QString m_path;
    bool m_moved = false;
};

} // namespace

void rekey(const QString& programDir, const QString& oldPassword, const QString& newPassword)
{
    if (newPassword.isEmpty())
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("新的数据库密码不能为空。"));
    const QString bank = store::BankSchema::filePath(programDir);
    for (const char* suffix : {"-journal", "-wal"}) {
        if (QFileInfo::exists(bank + QLatin1String(suffix)))
            throw store::StoreError(
                base::Error::Kind::BadInput,
                QStringLiteral("题库“%1”有未完成的写入（%2 文件），请先关闭考试程序"
                               "并用 orlivane-bank check 打开一次题库，再修改密码。")
                    .arg(bank, QLatin1String(suffix)));
    }
    // Opening checks the old password and the tables; the exclusive lock keeps the program and
    // other tools from writing while the copy is made and put in place.
    auto original = BankFile::open(programDir, oldPassword);
    original->execute(QStringLiteral("BEGIN EXCLUSIVE"));

    Copy copy(bank);
    FileProblem::checkWritable(copy.path());
    if (!QFile::copy(bank, copy.path()))
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("无法在“%1”中复制题库：%2。")
                                    .arg(QDir::toNativeSeparators(programDir),
                                         FileProblem::whyNotWritable(copy.path())));
    {
        store::Connection rekeyed(copy.path(), oldPassword);
        const QByteArray key = newPassword.toUtf8();
        if (sqlite3_rekey(rekeyed.handle(), key.constData(), int(key.size())) != SQLITE_OK)
            throw store::StoreError(
                base::Error::Kind::BadInput,
                QStringLiteral("无法修改题库“%1”的数据库密码：%2")
                    .arg(bank, QString::fromUtf8(sqlite3_errmsg(rekeyed.handle()))));
    }
    // The copy must open with the new password before it replaces anything.
    {
        store::Connection check(copy.path(), newPassword);
    }
    if (!syncToDisk(copy.path()))
        throw store::StoreError(
            base::Error::Kind::Io,
            QStringLiteral("无法把新题库写到磁盘上（“%1”）。").arg(copy.path()));
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(copy.path().toStdU16String()),
                            std::filesystem::path(bank.toStdU16String()), error);
    if (error)
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("无法用新题库替换“%1”：%2。")
                                    .arg(bank, FileProblem::whyNotWritable(bank)));
    copy.moved();
    syncToDisk(QFileInfo(bank).absolutePath());
}

} // namespace BankRekey
