#pragma once

#include <QProcessEnvironment>
#include <QTextStream>
#include <functional>

// What a command of the bank tool talks to: the environment, standard output and error, and the
// way it reads a secret (from the terminal without echo, or from standard input).
struct ToolIo
{
    const QProcessEnvironment& environment;
    QTextStream& out;
    QTextStream& err;
    // Reads a password; `what` names it in the prompt. Throws store::StoreError when none can be
    // read.
    std::function<QString(const QString& what)> readSecret;
    // Whether long imports draw a progress bar on standard error (only on a terminal).
    bool showProgress = false;

    QString databasePassword() const;
    // The results folder: `given` (--results-dir), else ORLIVANE_RESULTS_DIR, else the exam
    // program's default.
    QString resultsDir(const QString& given) const;
};
