#pragma once

#include "store/SharedState.h"

#include <QProcessEnvironment>
#include <QStringList>

// The program's command line and environment:
//   --dir DIR            program folder (vexa.mdb, icon4.ico); default the executable's folder
//   --results-dir DIR    results folder; also ORLIVANE_RESULTS_DIR
//   --admin              open the administrator login first
//   --scale F            layout scale of the windows that cover the screen; also ORLIVANE_SCALE
//   --keys-from-stdin    take keystrokes from standard input (automated runs)
//   --help, --version
// ORLIVANE_DB_PASSWORD sets the database password of the bank and the results files.
struct CommandLine
{
    enum class Action { Run, Help, Version, Error };

    Action action = Action::Run;
    store::Settings settings;
    QString error; // for Action::Error
    bool keysFromStdin = false;

    static CommandLine parse(const QStringList& arguments, const QString& executableDir,
                             const QProcessEnvironment& environment);
    static QString usage();
    static QString version();
};
