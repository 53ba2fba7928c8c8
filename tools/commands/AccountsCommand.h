#pragma once

#include "commands/Command.h"

// orlivane-bank accounts list|add|passwd|remove DIR ...: the administrator accounts.
class AccountsCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;

private:
    int list(const QStringList& arguments, const ToolIo& io) const;
    // add, passwd and remove: DIR NAME, and add takes --level.
    int change(const QString& sub, const QStringList& arguments, const ToolIo& io) const;
};
