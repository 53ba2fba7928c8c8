#pragma once

#include <QByteArray>
#include <QString>

// The zip archive of an XLSX workbook, read part by part, with limits so that a crafted archive (a
// "zip bomb") cannot take the memory of the machine: each part inflates to at most kMaxPartSize,
// all parts read together to at most kMaxTotalSize, and a large part may not inflate more than
// kMaxRatio times its compressed size. The limits hold for the sizes the archive claims and for the
// bytes that actually come out. Failures throw store::StoreError naming the file and the part.
class ZipArchive
{
public:
    static constexpr qint64 kMaxPartSize = 256LL * 1024 * 1024;
    static constexpr qint64 kMaxTotalSize = 512LL * 1024 * 1024;
    static constexpr qint64 kMaxRatio = 100;
    // Parts below this size are never refused for their ratio: small XML compresses well.
    static constexpr qint64 kRatioFloor = 16LL * 1024 * 1024;

    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const QString& part);
    QByteArray part(const QString& name);

private:
    [[noreturn]] void tooLarge(const QString& name) const;

    QString m_path;
    void* m_zip = nullptr;
    qint64 m_total = 0;
};
