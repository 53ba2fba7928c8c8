/*
 * Picks the server connection string from an option or the environment, and checks it and
 * summarises it with libpq's own parser. ParsedOptions wraps PQconninfoParse so that the option
 * array is freed on every return path. check() refuses strings that are blank, unparseable, or
 * hold a non-empty password. describe() keeps only a fixed set of harmless keywords for display.
 */
#include "server/ConnInfo.h"

#include <libpq-fe.h>

namespace server::ConnInfo {

namespace {

// The parsed options of a connection string, freed with it; null when libpq cannot read it (the
// reason in *error).
struct ParsedOptions
{
    // Null after a failed parse; both check() and describe() test this before walking the array.
    PQconninfoOption* options = nullptr;
    QString error;

    explicit ParsedOptions(const QString& connInfo)
    {
        char* message = nullptr;
        // The message libpq returns on failure is copied into error and then released with
        // PQfreemem.
        options = PQconninfoParse(connInfo.toUtf8().constData(), &message);
        if (message) {
            error = QString::fromUtf8(message).trimmed();
            PQfreemem(message);
        }
    }
    ~ParsedOptions()
    {
        if (options)
            PQconninfoFree(options);
    }
    // Copying is deleted so that the option array is freed exactly once.
    ParsedOptions(const ParsedOptions&) = delete;
    ParsedOptions& operator=(const ParsedOptions&) = delete;
};

} // namespace

QString fromSetting(const QString& optionValue, const QProcessEnvironment& environment)
{
    // An empty option falls back to the environment; an unset variable gives an empty string,
    // meaning no server.
    return optionValue.isEmpty() ? environment.value(kEnvironmentName) : optionValue;
}

base::Result<> check(const QString& connInfo)
{
    // A string of only whitespace counts as empty.
    if (connInfo.trimmed().isEmpty())
        return base::fail(base::Error::Kind::BadInput, QStringLiteral("服务器连接串是空的。"));
    const ParsedOptions parsed(connInfo);
    if (!parsed.options)
        return base::fail(base::Error::Kind::BadInput,
                          QStringLiteral("服务器连接串无法识别（应为 host=… dbname=… user=… "
                                         "形式或 postgresql:// 网址）。"),
                          parsed.error);
    // The array ends at an entry with a null keyword; unset options have a null val. An empty
    // "password=" passes, since only non-empty values are refused.
    for (const PQconninfoOption* o = parsed.options; o->keyword; ++o)
        if (o->val && *o->val && qstrcmp(o->keyword, "password") == 0)
            return base::fail(base::Error::Kind::BadInput,
                              QStringLiteral("服务器连接串里不能写密码：请把密码放在 "
                                             "PGPASSFILE（~/.pgpass）或服务文件中。"));
    return {};
}

QString describe(const QString& connInfo)
{
    const ParsedOptions parsed(connInfo);
    // The raw string is never echoed, so an unreadable string that holds a password is not shown.
    if (!parsed.options)
        return QStringLiteral("（无法识别的连接串）");
    QStringList parts;
    for (const PQconninfoOption* o = parsed.options; o->keyword; ++o) {
        const QByteArray keyword(o->keyword);
        if (o->val && *o->val &&
            (keyword == "host" || keyword == "hostaddr" || keyword == "port" ||
             keyword == "dbname" || keyword == "user" || keyword == "service" ||
             keyword == "sslmode"))
            parts << QStringLiteral("%1=%2").arg(QString::fromUtf8(keyword),
                                                 QString::fromUtf8(o->val));
    }
    // Pairs follow the order of libpq's option table, not the order in the string.
    return parts.join(QLatin1Char(' '));
}

} // namespace server::ConnInfo
