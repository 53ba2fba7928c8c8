#pragma once

#include "commands/Command.h"

// orlivane-bank results collect [--results-dir DIR] -o FILE: all results files into one table.
class ResultsCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;
};
