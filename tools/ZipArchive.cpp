/*
 * Opens an XLSX file with minizip and returns its parts as byte arrays. The constructor first
 * checks that the path is a readable regular file, so the message can give a reason from
 * FileProblem rather than only "not a zip". part() locates the entry, checks the sizes the archive
 * declares against the limits, then checks again while inflating. Each part's real size is added
 * to m_total, so the total limit covers every part read through this object. An unreadable file
 * throws an Io error; a non-zip, missing, damaged or oversized part throws BadInput.
 */
#include "ZipArchive.h"

#include "FileProblem.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <unzip.h>

ZipArchive::ZipArchive(const QString& path) : m_path(path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw store::StoreError(
            base::Error::Kind::Io,
            QStringLiteral("无法读取文件“%1”：%2。").arg(path, FileProblem::whyNotReadable(path)));
    m_zip = unzOpen64(QFile::encodeName(path).constData());
    if (!m_zip)
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("文件“%1”不是 XLSX 工作簿（无法作为 zip 文件打开）。").arg(path));
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        unzClose(m_zip);
}

bool ZipArchive::has(const QString& part)
{
    // Besides testing, a successful locate makes this entry minizip's current file, which the
    // info, open and read calls in part() act on.
    return unzLocateFile(m_zip, part.toUtf8().constData(), 0) == UNZ_OK;
}

void ZipArchive::tooLarge(const QString& name) const
{
    throw store::StoreError(
        base::Error::Kind::BadInput,
        QStringLiteral("XLSX 文件“%1”中的“%2”解压后过大（每部分最多 %3 MB，合计最多 %4 MB），"
                       "不像电子表格程序保存的文件，没有读取。")
            .arg(m_path, name)
            .arg(kMaxPartSize / (1024 * 1024))
            .arg(kMaxTotalSize / (1024 * 1024)));
}

QByteArray ZipArchive::part(const QString& name)
{
    if (!has(name))
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("XLSX 文件“%1”中缺少“%2”。").arg(m_path, name));
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("XLSX 文件“%1”中的“%2”已损坏。").arg(m_path, name));
    const auto declared = qint64(info.uncompressed_size);
    const auto compressed = qint64(info.compressed_size);
    // Refused on the declared sizes before any inflating. For example, 20 MiB declared with 100
    // KiB compressed is above the 16 MiB floor and above 100 × 102,400 bytes, so it is refused.
    // The max with 1 keeps a zero compressed size from making the bound zero.
    if (declared > kMaxPartSize || m_total + declared > kMaxTotalSize ||
        (declared > kRatioFloor && declared > kMaxRatio * std::max<qint64>(compressed, 1)))
        tooLarge(name);
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("XLSX 文件“%1”中的“%2”已损坏。").arg(m_path, name));
    QByteArray data;
    // The declared size is at most kMaxPartSize here, so the reservation is bounded.
    data.reserve(qsizetype(declared));
    char buffer[65536];
    int n = 0;
    // unzReadCurrentFile returns the bytes read, 0 at the end and a negative value on error. The
    // last n is checked below.
    while ((n = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0) {
        // An archive may claim a small size and inflate to more.
        if (data.size() + n > kMaxPartSize || m_total + data.size() + n > kMaxTotalSize) {
            // The entry is closed before throwing so that the archive stays usable.
            unzCloseCurrentFile(m_zip);
            tooLarge(name);
        }
        data.append(buffer, n);
    }
    const int closed = unzCloseCurrentFile(m_zip);
    if (n < 0 || closed != UNZ_OK)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("XLSX 文件“%1”中的“%2”已损坏。").arg(m_path, name));
    // Only a part that was read completely counts toward the total.
    m_total += data.size();
    return data;
}
