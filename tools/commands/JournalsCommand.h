#pragma once

#include "commands/Command.h"

// orlivane-bank results journals [--results-dir DIR] [--complete | --set-aside FILE]: the answer
// journals left in a results folder, for the proctor (see JournalReport).
class JournalsCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;
};
