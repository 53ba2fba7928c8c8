#pragma once

#include "commands/Command.h"

// orlivane-bank results push [--results-dir DIR] --server CONNINFO: sends the rows the outboxes
// of a results folder still owe the room server.
class PushCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;
};
