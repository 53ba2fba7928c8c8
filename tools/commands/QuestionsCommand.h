#pragma once

#include "commands/Command.h"

// orlivane-bank questions import|export DIR FILE ...: questions from and to CSV or XLSX files.
class QuestionsCommand : public Command
{
public:
    QString name() const override;
    QString help() const override;
    int run(const QStringList& arguments, const ToolIo& io) const override;

private:
    int importFrom(const QStringList& arguments, const ToolIo& io) const;
    int exportTo(const QStringList& arguments, const ToolIo& io) const;
};
