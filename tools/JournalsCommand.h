#pragma once

#include <QString>
#include <QStringList>

struct ToolIo;

// orlivane-bank results journals [--results-dir DIR] [--complete | --set-aside FILE]
namespace JournalsCommand {

// Runs the command on the arguments after "journals"; returns the tool's exit status.
int run(const QStringList& arguments, const ToolIo& io);
QString help();

} // namespace JournalsCommand
