#pragma once

#include "commands/Command.h"

// orlivane-bank room status CONNINFO: the room as the proctor's window shows it, one line per
// candidate.
class RoomCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;
};
