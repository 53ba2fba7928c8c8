/*
 * Starts the command-line tool: it turns argv into arguments, joins the system environment,
 * stdout, stderr and a secret reader bound to stderr in a ToolIo, and returns BankTool::run's
 * result as the exit status.
 */
#include "BankTool.h"
#include "SecretInput.h"
#include "ToolIo.h"

#include <QTextStream>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    ToolIo io{environment, out, err,
              [&err](const QString& what) { return SecretInput::read(what, err); }};
    // Progress display is switched on only when stderr is a terminal.
    io.showProgress = isatty(STDERR_FILENO) != 0;
    return BankTool::run(arguments, io);
}
