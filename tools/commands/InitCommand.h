#pragma once

#include "commands/Command.h"

// orlivane-bank init DIR [--force]: a new bank with the sample course.
class InitCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;
};
