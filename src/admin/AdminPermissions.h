#pragma once

#include <QString>

// What an account's permission level (its Faculty text) allows in the administration: "一般用户"
// may browse, find and change its own password; "操作员" may also add, delete and edit questions;
// any other level, normally "管理员", may also manage accounts.
namespace AdminPermissions {

bool mayEditQuestions(const QString& faculty);
bool mayManageAccounts(const QString& faculty);

} // namespace AdminPermissions
