#pragma once

#include "commands/Command.h"

// orlivane-bank check DIR: every problem the program would trip over, by question id.
class CheckCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;
};
