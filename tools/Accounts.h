#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace store {
class Connection;
}

// The administrator accounts of a bank (table UserEdit), kept as the program keeps them: userid
// runs 1..n in table order with "Guest" first, names are 1 to 10 characters and unique by exact
// comparison, passwords are stored as hashes. Each change is one transaction.
namespace Accounts {

struct Account
{
    int userid = 0;
    QString name;
    QString level;
};

const QStringList& levels(); // 一般用户, 操作员, 管理员

QList<Account> list(store::Connection& bank);
// Throws store::StoreError with the program's words for a bad or existing name or an unknown level.
void add(store::Connection& bank, const QString& name, const QString& level,
         const QString& password);
void setPassword(store::Connection& bank, const QString& name, const QString& password);
// Removes the account and lowers the userid of every following one; "Guest" stays.
void remove(store::Connection& bank, const QString& name);

} // namespace Accounts
