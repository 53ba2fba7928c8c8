#include "base/ArgumentRefusal.h"

#include <QCommandLineParser>

namespace base {

namespace {

// The option name an argument gives ("--dir" and "--dir=x" give "dir", "-o" gives "o"); empty for
// an argument that is no option.
QString optionName(const QString& argument)
{
    if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')))
        return QString();
    return argument.startsWith(QLatin1String("--"))
               ? argument.mid(2).section(QLatin1Char('='), 0, 0)
               : argument.mid(1);
}

// The option an argument names, or nullptr.
const QCommandLineOption* namedOption(const QList<QCommandLineOption>& options,
                                      const QString& argument)
{
    const QString name = optionName(argument);
    if (name.isEmpty())
        return nullptr;
    for (const QCommandLineOption& option : options)
        if (option.names().contains(name))
            return &option;
    return nullptr;
}

// The argument that holds the unknown option `name` as QCommandLineParser reports it: the name
// of a long option ("--bogus=1" gives "bogus"), or one letter of a group of short options.
QString unknownArgument(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const QString given = optionName(argument);
        if (given.isEmpty())
            continue;
        const bool shortGroup = !argument.startsWith(QLatin1String("--")) && name.size() == 1;
        if (shortGroup ? given.contains(name) : given == name)
            return argument;
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

ArgumentRefusal argumentRefusal(const QCommandLineParser& parser,
                                const QList<QCommandLineOption>& options,
                                const QStringList& arguments)
{
    using Kind = ArgumentRefusal::Kind;
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return {Kind::UnknownOption, unknownArgument(arguments, unknown.first()), {}};
    // The parser misses a value only after the last argument.
    const QString last = arguments.size() > 1 ? arguments.last() : QString();
    if (const QCommandLineOption* option = namedOption(options, last);
        option && !option->valueName().isEmpty() && !last.contains(QLatin1Char('=')))
        return {Kind::MissingValue, last, optionName(last)};
    // Else a switch was given a value.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const QCommandLineOption* option = namedOption(options, argument);
        if (option && option->valueName().isEmpty() && argument.contains(QLatin1Char('=')))
            return {Kind::UnknownOption, argument, {}};
    }
    return {Kind::UnknownOption, last, {}};
}

} // namespace base
