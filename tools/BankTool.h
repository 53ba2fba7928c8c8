#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>

namespace base {
struct Error;
}
struct ToolIo;

// The orlivane-bank command line:
//   orlivane-bank init DIR [--force]   create DIR/vexa.mdb with the sample course bank
//   orlivane-bank config show|set|start-password DIR ...
//   orlivane-bank questions import|export DIR FILE ...
//   orlivane-bank accounts list|add|passwd|remove DIR ...
//   orlivane-bank check DIR
//   orlivane-bank results collect [--results-dir DIR] [--dir DIR] -o FILE
//   orlivane-bank rekey DIR
//   orlivane-bank --help | --version
// Exit status 0 on success, 1 when the input is wrong, 2 for a usage error, 3 for a partial
// collect, 4 when a file cannot be read or written.
// run() answers --help and --version wherever they stand and hands the rest to the command of
// that name (one class per command under commands/, each with its own QCommandLineParser).
namespace BankTool {

// Partial: results collected and written, but some results files could not be read.
enum Status { Ok = 0, Failed = 1, UsageError = 2, Partial = 3, FileError = 4 };

// arguments without the program name. Passwords are read from the terminal or standard input.
int run(const QStringList& arguments, const QProcessEnvironment& environment, QTextStream& out,
        QTextStream& err);
// The same with the caller's way of reading passwords.
int run(const QStringList& arguments, const ToolIo& io);

// Writes a failure's message to standard error and returns its exit status: FileError when a file
// cannot be read or written, Failed otherwise.
int reportFailure(const base::Error& error, const ToolIo& io);

QString usage();
QString help(const QString& command); // of one command; the general usage otherwise
QString version();

} // namespace BankTool
