#pragma once

#include "commands/Command.h"

// orlivane-bank rekey DIR: the bank's own database password in place of the public default.
class RekeyCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;
};
