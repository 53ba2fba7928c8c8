#include "ToolIo.h"

#include "store/SharedState.h"

QString ToolIo::databasePassword() const
{
    const QString variable = QStringLiteral("ORLIVANE_DB_PASSWORD");
    return environment.contains(variable) ? environment.value(variable)
                                          : store::Settings::defaultDbPassword();
}
