/*
 * Reads, writes and checks the note kept beside a bank file that records which published bank is
 * installed. The note has four newline-separated lines: a layout tag, the published SHA-256, the
 * contents digest and the file stamp. stillHolds() first compares the cheap stamp and, when it
 * differs, falls back to contentsOf(), a digest over the schema and every row that leaves out the
 * marks column. When that digest still matches, it rewrites the note with the new stamp, beside
 * the note and then renamed over it.
 */
#include "server/InstalledBank.h"

#include "server/Sha256.h"
#include "store/Connection.h"
#include "store/FolderSync.h"
#include "store/StoreError.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace server {

namespace {

const QString kSuffix = QStringLiteral(".published");
// read() refuses any note whose first line differs, so changing this tag makes every existing note
// void.
const QByteArray kLayout = "orlivane-installed-bank 2";

// The column that is the PC's own: left out of the contents.
const QString kMarkTable = QStringLiteral("subjects");
const QString kMarkColumn = QStringLiteral("Choosen");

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
    // A note ending in a newline splits into five parts; at least four are needed, and only the
    // two hash lines must be non-empty.
    if (lines.size() < 4 || lines[0] != kLayout || lines[1].isEmpty() || lines[2].isEmpty())
        return std::nullopt;
    return InstalledBank{lines[1], lines[2], lines[3]};
}

bool InstalledBank::writeTo(const QString& path) const
{
    // The order here must match the line indices read() uses: tag, SHA, contents, stamp.
    return store::writeSynced(path, kLayout + '\n' + publishedSha + '\n' + contents + '\n' + stamp +
                                        '\n');
}

QByteArray InstalledBank::stampOf(const QString& path)
{
    struct stat st
    {
    };
    // A file that stat cannot reach gives an empty stamp. Nanoseconds are printed unpadded, so
    // size 2048, 100 s, 5 ns and inode 7 give "2048 100.5 7".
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
                hash.addValue(st.columnBytes(c));
            // Internal sqlite_ tables add their schema rows to the digest but not their data.
            if (st.column(0).toString() == QStringLiteral("table") &&
                !st.column(1).toString().startsWith(QStringLiteral("sqlite_")))
                tables << st.column(1).toString();
        }
    }
    for (const QString& table : tables) {
        QStringList columns = db.columnNames(table);
        // Only Choosen in subjects is dropped; a column of that name in another table still
        // counts.
        if (table == kMarkTable)
            columns.removeAll(kMarkColumn);
        QStringList selected;
        for (const QString& column : columns)
            selected << store::quotedName(column);
        // The table name is hashed even when no columns remain, so such a table still affects the
        // digest.
        hash.addValue("table " + table.toUtf8());
        if (selected.isEmpty())
            continue;
        store::Statement st(db,
                            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                .arg(selected.join(QLatin1Char(',')), store::quotedName(table)));
        const int count = int(selected.size());
        while (st.step())
            for (int c = 0; c < count; ++c)
                hash.addValue(st.columnBytes(c));
    }
    return hash.hex();
}

bool InstalledBank::stillHolds(const QString& bankPath, const QString& password)
{
    const QByteArray now = stampOf(bankPath);
    if (now.isEmpty())
        return false;
    // An identical stamp is taken as the same file without reading it.
    if (now == stamp)
        return true;
    try {
        if (contentsOf(bankPath, password) != contents)
            return false;
    } catch (const store::StoreError&) {
        // A bank that cannot be opened or read counts as changed, so it is fetched again.
        return false;
    }
    // Only the marks changed: the note takes the new stamp (written beside, then renamed).
    InstalledBank updated = *this;
    updated.stamp = now;
    const QString fresh = notePath(bankPath) + QStringLiteral(".new");
    // If the write or the rename fails, the in-memory stamp stays old and the temporary file is
    // removed. The result is still true, and the next start reads the bank through again.
    if (updated.writeTo(fresh) &&
        std::rename(QFile::encodeName(fresh).constData(),
                    QFile::encodeName(notePath(bankPath)).constData()) == 0)
        stamp = now;
    else
        QFile::remove(fresh);
    return true;
}

} // namespace server
