/*
 * Explains in words why a path cannot be read or written. It checks, in order, what QFileInfo
 * shows, and falls back to a general cause when nothing specific is found. checkWritable() throws
 * with that explanation when its own checks fail.
 */
#include "FileProblem.h"

#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>

namespace FileProblem {

QString whyNotReadable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("文件不存在");
    if (info.isDir())
        return QStringLiteral("这是一个文件夹，不是文件");
    if (!info.isReadable())
        return QStringLiteral("没有读取它的权限");
    return QStringLiteral("读取时出错");
}

QString whyNotWritable(const QString& path)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        return QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("“%1”不是文件夹").arg(QDir::toNativeSeparators(folder.filePath()));
    if (info.isDir())
        return QStringLiteral("这是一个文件夹");
    if (!folder.isWritable() || (info.exists() && !info.isWritable()))
        return QStringLiteral("没有写入权限");
    return QStringLiteral("磁盘已满或无法写入");
}

void checkWritable(const QString& path)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    // These are the conditions whyNotWritable() tests before its fallback, so the message names
    // the cause that tripped here. A full disk passes this check.
    if (!folder.isDir() || !folder.isWritable() || info.isDir() ||
        (info.exists() && !info.isWritable()))
        throw store::StoreError(
            base::Error::Kind::Io,
            QStringLiteral("无法写入文件“%1”：%2。").arg(path, whyNotWritable(path)));
}

} // namespace FileProblem
