/*
 * Picks the database password and results folder, preferring environment variables over the
 * store's defaults.
 */
#include "ToolIo.h"

#include "store/SharedState.h"

QString ToolIo::databasePassword() const
{
    const QString variable = QStringLiteral("ORLIVANE_DB_PASSWORD");
    // A variable that is set but empty still overrides the default; only its presence is tested.
    return environment.contains(variable) ? environment.value(variable)
                                          : store::Settings::defaultDbPassword();
}

QString ToolIo::resultsDir(const QString& given) const
{
    return given.isEmpty() ? environment.value(QStringLiteral("ORLIVANE_RESULTS_DIR"),
                                               store::Settings::defaultResultsDir())
                           : given;
}
