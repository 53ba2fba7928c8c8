/*
 * Argument helpers shared by every command. parse() runs QCommandLineParser and turns any refusal
 * into a UsageProblem. positionalsOnly() treats every argument as positional. oneFolder() and
 * requireAtMost() check how many positional arguments there are.
 */
#include "commands/Command.h"

#include "base/ArgumentRefusal.h"
#include "commands/UsageProblem.h"

#include <QCommandLineParser>

QStringList Command::parse(QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                           const QStringList& arguments, const QString& missingValue)
{
    // The parser takes the program name first.
    const QStringList all = QStringList{QStringLiteral("orlivane-bank")} + arguments;
    parser.addOptions(options);
    if (!parser.parse(all)) {
        // Only a missing value with a non-empty pattern gets its own wording. Every other refusal
        // is reported as an unknown option.
        const base::ArgumentRefusal refusal = base::argumentRefusal(parser, options, all);
        if (refusal.kind == base::ArgumentRefusal::Kind::MissingValue && !missingValue.isEmpty())
            throw UsageProblem{missingValue.arg(refusal.argument)};
        throw UsageProblem{QStringLiteral("未知选项“%1”。").arg(refusal.argument)};
    }
    return parser.positionalArguments();
}

QStringList Command::positionalsOnly(const QStringList& arguments)
{
    // After "--" the parser takes every argument as it is.
    QCommandLineParser parser;
    // For example, "JSsj -5" returns both as positionals instead of refusing "-5" as an unknown
    // option.
    return parse(parser, {}, QStringList{QStringLiteral("--")} + arguments);
}

QString Command::oneFolder(const QStringList& positionals, const QString& command)
{
    if (positionals.isEmpty())
        throw UsageProblem{QStringLiteral("%1 需要一个文件夹参数。").arg(command)};
    if (positionals.size() > 1)
        throw UsageProblem{
            QStringLiteral("%1 只接受一个文件夹参数，多出了“%2”。").arg(command, positionals[1])};
    // An empty argument, as from "", is refused here rather than treated as the current folder.
    if (positionals[0].isEmpty())
        throw UsageProblem{QStringLiteral("%1 的文件夹参数为空。").arg(command)};
    return positionals[0];
}

void Command::requireAtMost(const QStringList& positionals, int count, const QString& command)
{
    // positionals[count] is the first argument beyond the limit: with count 2 and three arguments,
    // the third is named.
    if (positionals.size() > count)
        throw UsageProblem{
            QStringLiteral("%1 的参数太多，多出了“%2”。").arg(command, positionals[count])};
}
