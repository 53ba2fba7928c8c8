/*
 * Builds the user-facing error for an engine failure: the kind from errorKindFor, a Chinese
 * message naming only the file, and a detail holding the engine text, the full path and the code.
 */
#include "EngineError.h"

#include "Connection.h"

#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace store {

base::Error engineError(int engineCode, const QString& path, const QString& what,
                        const QString& engineText)
{
    const QString name = QFileInfo(path).fileName();
    QString message;
    // Masked to the primary code, so every extended code gets its primary code's message.
    switch (engineCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        message = QStringLiteral("数据库文件“%1”正被其他程序使用，请稍后再试。").arg(name);
        break;
    case SQLITE_FULL:
        message = QStringLiteral("磁盘已满，无法写入数据库文件“%1”。").arg(name);
        break;
    case SQLITE_IOERR:
        message = QStringLiteral("读写数据库文件“%1”时出错。").arg(name);
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        message = QStringLiteral("没有权限写入数据库文件“%1”。").arg(name);
        break;
    case SQLITE_CANTOPEN:
        message = QStringLiteral("无法打开数据库文件“%1”。").arg(name);
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        message = QStringLiteral("数据库文件“%1”已损坏，或者它不是本程序的数据库。").arg(name);
        break;
    case SQLITE_CONSTRAINT:
        message =
            QStringLiteral("这一改动与数据库文件“%1”中已有的记录冲突（例如编号重复），没有保存。")
                .arg(name);
        break;
    case SQLITE_TOOBIG:
        message = QStringLiteral("内容太长，数据库文件“%1”无法保存。").arg(name);
        break;
    default:
        // Only unmapped codes mention what, in parentheses after the file name.
        message = what.isEmpty() ? QStringLiteral("数据库文件“%1”出错。").arg(name)
                                 : QStringLiteral("数据库文件“%1”出错（%2）。").arg(name, what);
        break;
    }
    const QString detail =
        QStringLiteral("%1（%2，代码 %3）").arg(engineText, path).arg(engineCode);
    return base::Error{errorKindFor(engineCode), message, detail};
}

} // namespace store
