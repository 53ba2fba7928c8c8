#pragma once

// The bank tool run as a teacher or proctor runs it, for the room server's tests (which define
// ORLIVANE_BANK_TOOL as its path).
#include "server/ConnInfo.h"

#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun
{
    int status = -1; // -1 when the tool did not end by itself within a minute
    QString out;
    QString err;
};

// Runs orlivane-bank with the test's environment less any room server setting, plus `extra`:
// the server is only what the arguments or `extra` give.
inline ToolRun runBankTool(const QStringList& arguments, const QProcessEnvironment& extra = {})
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(server::ConnInfo::kEnvironmentName);
    environment.insert(extra);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(ORLIVANE_BANK_TOOL), arguments);
    ToolRun run;
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}
