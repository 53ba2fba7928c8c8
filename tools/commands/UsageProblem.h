#pragma once

#include <QString>

// A command line of orlivane-bank that names no valid command: the dispatcher prints the message
// with a pointer to --help and ends with the usage-error status.
struct UsageProblem
{
    QString message;
};
