#pragma once

#include "commands/Command.h"

// orlivane-bank server init CONNINFO: creates or upgrades the room's tables and roles on the
// server.
class ServerCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;
};
