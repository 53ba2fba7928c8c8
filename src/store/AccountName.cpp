/*
 * Counts a name in Unicode code points and refuses an empty name or one over ten with BadInput.
 */
#include "AccountName.h"

#include <QList>

namespace store {

base::Result<void> checkAccountName(const QString& name)
{
    const qsizetype characters = name.toUcs4().size();
    if (characters == 0 || characters > kMaxAccountNameLength)
        return base::fail(base::Error::Kind::BadInput,
                          QStringLiteral("用户名不得为空或是超过10位！"));
    return {};
}

} // namespace store
