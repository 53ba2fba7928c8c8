#include "server/InstalledBank.h"

#include "store/Connection.h"
#include "store/StoreError.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <cstdio>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace server {

namespace {

const QString kSuffix = QStringLiteral(".published");
const QByteArray kLayout = "orlivane-installed-bank 2";

// The column that is the PC's own: left out of the contents.
const QString kMarkTable = QStringLiteral("subjects");
const QString kMarkColumn = QStringLiteral("Choosen");

// SHA-256 through OpenSSL (Qt's own is several times slower on a bank of many thousand
// questions), fed value by value: a value's length (or N for NULL) goes before it, so no two
// sequences of values give the same bytes.
class Sha256
{
public:
    Sha256() : m_context(EVP_MD_CTX_new())
    {
        if (!m_context || EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1)
            throw store::StoreError(QStringLiteral("无法计算题库的校验值。"));
    }
    ~Sha256() { EVP_MD_CTX_free(m_context); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // A null line (a NULL value) is told from an empty one.
    void addLine(const QByteArray& line)
    {
        char length[24];
        const int n = line.isNull() ? std::snprintf(length, sizeof length, "N:")
                                    : std::snprintf(length, sizeof length,
                                                    "%lld:", static_cast<long long>(line.size()));
        EVP_DigestUpdate(m_context, length, size_t(n));
        EVP_DigestUpdate(m_context, line.constData(), size_t(line.size()));
    }
    QByteArray hex()
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(m_context, digest, &size) != 1)
            throw store::StoreError(QStringLiteral("无法计算题库的校验值。"));
        return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex();
    }

private:
    EVP_MD_CTX* m_context;
};

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

QString InstalledBank::notePath(const QString& bankPath)
{
    return bankPath + kSuffix;
}

std::optional<InstalledBank> InstalledBank::read(const QString& bankPath)
{
    QFile f(notePath(bankPath));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < 4 || lines[0] != kLayout || lines[1].isEmpty() || lines[2].isEmpty())
        return std::nullopt;
    return InstalledBank{lines[1], lines[2], lines[3]};
}

bool InstalledBank::writeTo(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = kLayout + '\n' + publishedSha + '\n' + contents + '\n' + stamp + '\n';
    const bool written = f.write(text) == text.size() && f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    return written;
}

QByteArray InstalledBank::stampOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(qint64(st.st_size)) + ' ' +
           QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(quint64(st.st_ino));
}

QByteArray InstalledBank::contentsOf(const QString& bankPath, const QString& password)
{
    store::Connection db(bankPath, password);
    Sha256 hash;
    QStringList tables;
    {
        // The schema: every table, index and trigger with its statement.
        store::Statement st(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                               "ORDER BY type, name"));
        while (st.step()) {
            for (int c = 0; c < 3; ++c)
                hash.addLine(st.columnBytes(c));
            if (st.column(0).toString() == QStringLiteral("table") &&
                !st.column(1).toString().startsWith(QStringLiteral("sqlite_")))
                tables << st.column(1).toString();
        }
    }
    for (const QString& table : tables) {
        QStringList columns = db.columnNames(table);
        if (table == kMarkTable)
            columns.removeAll(kMarkColumn);
        QStringList selected;
        for (const QString& column : columns)
            selected << quoted(column);
        hash.addLine("table " + table.toUtf8());
        if (selected.isEmpty())
            continue;
        store::Statement st(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                    .arg(selected.join(QLatin1Char(',')), quoted(table)));
        const int count = int(selected.size());
        while (st.step())
            for (int c = 0; c < count; ++c)
                hash.addLine(st.columnBytes(c));
    }
    return hash.hex();
}

bool InstalledBank::stillHolds(const QString& bankPath, const QString& password)
{
    const QByteArray now = stampOf(bankPath);
    if (now.isEmpty())
        return false;
    if (now == stamp)
        return true;
    try {
        if (contentsOf(bankPath, password) != contents)
            return false;
    } catch (const store::StoreError&) {
        return false;
    }
    // Only the marks changed: the note takes the new stamp (written beside, then renamed).
    InstalledBank updated = *this;
    updated.stamp = now;
    const QString fresh = notePath(bankPath) + QStringLiteral(".new");
    if (updated.writeTo(fresh) &&
        std::rename(QFile::encodeName(fresh).constData(),
                    QFile::encodeName(notePath(bankPath)).constData()) == 0)
        stamp = now;
    else
        QFile::remove(fresh);
    return true;
}

} // namespace server
