/*
 * Derives permissions from an account's Faculty text by excluding the restricted levels.
 */
#include "AdminPermissions.h"

namespace AdminPermissions {

bool mayEditQuestions(const QString& faculty)
{
    return faculty != QStringLiteral("一般用户");
}

bool mayManageAccounts(const QString& faculty)
{
    return mayEditQuestions(faculty) && faculty != QStringLiteral("操作员");
}

} // namespace AdminPermissions
