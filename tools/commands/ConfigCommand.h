#pragma once

#include "commands/Command.h"

// orlivane-bank config show|set|start-password DIR ...: the paper record, checked as the program
// checks it, and the start password.
class ConfigCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;

private:
    int show(const QStringList& arguments, const ToolIo& io) const;
    int set(const QStringList& arguments, const ToolIo& io) const;
    int startPassword(const QStringList& arguments, const ToolIo& io) const;
};
