#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace base {

// Why QCommandLineParser::parse() refused a command line, named by the argument as the user typed
// it, so that the program and the bank tool word their own Chinese messages (the parser's own
// texts are English).
struct ArgumentRefusal
{
    enum class Kind {
        UnknownOption, // an option no one declared, or a value given to a switch ("--admin=1")
        MissingValue   // the last argument is an option that needs a value
    };

    Kind kind = Kind::UnknownOption;
    // As typed: "--bogus", "-x", "--admin=1"; for a missing value the option, e.g. "--dir".
    QString argument;
    // For a missing value: the option's name as the parser knows it ("dir").
    QString optionName;
};

// The refusal after `parser.parse(arguments)` returned false; `options` are the options added to
// the parser and `arguments` start with the program name, as parse() takes them.
ArgumentRefusal argumentRefusal(const QCommandLineParser& parser,
                                const QList<QCommandLineOption>& options,
                                const QStringList& arguments);

} // namespace base
