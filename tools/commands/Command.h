#pragma once

#include "BankTool.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;
struct ToolIo;

// One command of orlivane-bank ("init", "config", ...): its name, its help text and what it does
// with the arguments after its name. A command line it cannot take is thrown as UsageProblem, a
// failure as store::StoreError; the dispatcher words it and picks the exit status.
class Command
{
public:
    virtual ~Command() = default;

    virtual QString name() const = 0;
    virtual QString help() const = 0;
    // The exit status, a BankTool::Status.
    virtual int run(const QStringList& arguments, const ToolIo& io) const = 0;

protected:
    // Parses `arguments` with `options` by `parser` and returns the positional arguments. An
    // unknown option is a usage problem; so is a missing value, worded by `missingValue` with %1
    // for the option as typed.
    static QStringList parse(QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                             const QStringList& arguments, const QString& missingValue = {});
    // The same for a command without options whose arguments may start with a minus sign (a
    // negative number): every argument is positional.
    static QStringList positionalsOnly(const QStringList& arguments);

    // The one folder argument of `command`.
    static QString oneFolder(const QStringList& positionals, const QString& command);
    // Refuses more than `count` arguments, naming the first one too many.
    static void requireAtMost(const QStringList& positionals, int count, const QString& command);
};
