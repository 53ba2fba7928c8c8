/*
 * Supplies the platform's default results folder, the bank's path and closing of the bank.
 */
#include "SharedState.h"

#include "BankSchema.h"

#include <QDir>

namespace store {

QString Settings::defaultResultsDir()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\考试结果");
#else
    return QDir::home().filePath(QStringLiteral("考试结果"));
#endif
}

QString SharedState::bankPath() const
{
    return BankSchema::filePath(settings.programDir);
}

void SharedState::closeBank()
{
    // Recordsets close before cnBank is reset because each holds a raw pointer to that connection.
    rsUsers.close();
    rsSubjects.close();
    rsPaper.close();
    cnBank.reset();
}

} // namespace store
