/*
 * Maps the engine's primary result code to a short Chinese phrase, and falls back to the engine's
 * own message.
 */
#include "EngineText.h"

#include <sqlcipher/sqlite3.h>

namespace store {

QString engineText(int resultCode, const QString& engineMessage)
{
    // Extended codes are masked to their primary code before the match.
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("文件正被其他程序使用（已锁定），请稍后再试");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满，无法写入");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("文件是只读的，或没有写入的权限");
    case SQLITE_IOERR:
        return QStringLiteral("读写文件时出错");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("文件已损坏，或者不是本程序的数据库");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开文件");
    case SQLITE_CONSTRAINT:
        // Constraint failures keep the engine's message, which names the constraint.
        return QStringLiteral("数据违反了表的约束（%1）").arg(engineMessage);
    default:
        return engineMessage;
    }
}

} // namespace store
