#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>

// The orlivane-bank command line:
//   orlivane-bank init DIR [--force]   create DIR/vexa.mdb with the sample course bank
//   orlivane-bank config show DIR      print the configuration, question counts and accounts
//   orlivane-bank --help | --version
// Exit status 0 on success, 1 when the command fails, 2 for a usage error.
namespace BankTool {

enum Status { Ok = 0, Failed = 1, UsageError = 2 };

// arguments without the program name.
int run(const QStringList& arguments, const QProcessEnvironment& environment, QTextStream& out,
        QTextStream& err);

QString usage();
QString version();

} // namespace BankTool
