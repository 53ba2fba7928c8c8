/*
 * Joins an error's message and optional detail into one readable text.
 */
#include "base/Error.h"

namespace base {

QString Error::text() const
{
    if (detail.isEmpty())
        return message;
    return message + QLatin1Char('\n') + QStringLiteral("详细信息：") + detail;
}

} // namespace base
