#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace server {

// What a PC notes beside its bank ("vexa.mdb.published") once it has installed a published one:
// the published SHA-256, a digest of the bank's contents without the PC's own random-paper marks
// (Choosen), and the file's stamp (size, modification time, inode) when the note was written.
// The PC's marks change the file after every random paper, so the published SHA-256 alone cannot
// tell the installed bank; the contents digest can, and tells a bank changed on this PC by
// anything else (an administrator, the bank tool, a file copied over) from the one installed.
// The stamp spares reading the whole bank while the file has not been touched at all.
class InstalledBank
{
public:
    QByteArray publishedSha; // hex
    QByteArray contents;     // hex, see contentsOf()
    QByteArray stamp;        // see stampOf()

    static QString notePath(const QString& bankPath);

    // The note beside the bank; none when missing or not of this layout (one written by an
    // earlier version held the SHA-256 alone: the bank is then fetched once more).
    static std::optional<InstalledBank> read(const QString& bankPath);
    // Writes the note to `path` and syncs it; false when that fails.
    bool writeTo(const QString& path) const;

    // Size, modification time and inode of the file; empty when it cannot be read.
    static QByteArray stampOf(const QString& path);
    // SHA-256 (hex) of every table's rows in rowid order and of the schema, without the column
    // Choosen of subjects. Throws store::StoreError when the bank cannot be read.
    static QByteArray contentsOf(const QString& bankPath, const QString& password);

    // True when the bank is still the installed published one, give or take its marks. A bank
    // whose stamp has changed is read through; when only its marks changed, the note gets the new
    // stamp, so the next start is quick again.
    bool stillHolds(const QString& bankPath, const QString& password);
};

} // namespace server
