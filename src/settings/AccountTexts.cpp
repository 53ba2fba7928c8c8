/*
 * Builds the Chinese texts of the account panels by joining fixed phrases with the account name
 * and level. For Guest, the delete and level texts are fixed refusals in place of a description,
 * and the level text puts CR between its three lines.
 */
#include "AccountTexts.h"

namespace AccountTexts {

namespace {
const QChar CR(13);
}

QString levelName(int option)
{
    // Options 0 and 1 have their own names. 2 and any other value, negative ones included, fall to
    // the default.
    switch (option) {
    case 0:
        return QStringLiteral("一般用户");
    case 1:
        return QStringLiteral("操作员");
    default:
        return QStringLiteral("管理员");
    }
}

QString deleteDescription(const QString& name, const QString& faculty)
{
    // Guest is tested first, so its faculty never appears in the text.
    if (name == kGuest)
        return QStringLiteral("默认用户为Guest，不能删除，只能修改其密码！");
    return QStringLiteral("用户 ") + name + QStringLiteral("其权限为 ") + faculty;
}

QString levelDescription(const QString& name, const QString& faculty)
{
    if (name == kGuest)
        return QStringLiteral("Guest用户权限不能修改！");
    return QStringLiteral("用户") + name + CR + QStringLiteral("现在权限为") + faculty + CR +
           QStringLiteral(" 请选择修改后的权限。");
}

QString addQuestion(const QString& name, const QString& level)
{
    return QStringLiteral("您要增加用户") + name + QStringLiteral("，并且设置") + name +
           QStringLiteral("的权限为") + level + QStringLiteral("吗？");
}

QString addedReport(const QString& name, const QString& level, const QString& password)
{
    return QStringLiteral("已经增加用户") + name + QStringLiteral("，并且设置") + name +
           QStringLiteral("的权限为") + level + QStringLiteral("。且密码为") +
           (password.isEmpty() ? QStringLiteral("空") : QStringLiteral("******"));
}

} // namespace AccountTexts
