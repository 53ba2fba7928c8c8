/*
 * Keeps the accounts in table UserEdit, with each change in its own store::Transaction that
 * commits only after every step has succeeded. useridOf looks a name up exactly, and require turns
 * a missing name into a StoreError. add, setPassword and remove all find the row by name but write
 * by userid. add numbers the new row after the current count, and remove shifts the later userids
 * down, so the 1..n numbering that both rely on is kept.
 */
#include "Accounts.h"

#include "store/AccountName.h"
#include "store/Connection.h"
#include "store/PasswordHash.h"
#include "store/StoreError.h"

namespace Accounts {

namespace {

// remove refuses to delete an account with exactly this name.
const QString kGuest = QStringLiteral("Guest");

// The userid of the account with exactly this name; nothing when there is none.
std::optional<int> useridOf(store::Connection& bank, const QString& name)
{
    // With duplicate names the lowest userid wins because of the ORDER BY.
    const QVariant id = bank.scalar(
        QStringLiteral("SELECT userid FROM UserEdit WHERE UserName=?1 ORDER BY userid LIMIT 1"),
        {name});
    // A null scalar means that no row matched.
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

int require(store::Connection& bank, const QString& name)
{
    const auto id = useridOf(bank, name);
    if (!id)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("没有名为“%1”的账户。").arg(name));
    return *id;
}

} // namespace

const QStringList& levels()
{
    static const QStringList l{QStringLiteral("一般用户"), QStringLiteral("操作员"),
                               QStringLiteral("管理员")};
    return l;
}

QList<Account> list(store::Connection& bank)
{
    QList<Account> accounts;
    store::Statement st(
        bank, QStringLiteral("SELECT userid,UserName,Faculty FROM UserEdit ORDER BY userid"));
    while (st.step())
        accounts.append({st.column(0).toInt(), st.column(1).toString(), st.column(2).toString()});
    return accounts;
}

void add(store::Connection& bank, const QString& name, const QString& level,
         const QString& password)
{
    if (const auto named = store::checkAccountName(name); !named)
        throw store::StoreError(named.error());
    if (!levels().contains(level))
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("权限“%1”不对，应为 %2。")
                                    .arg(level, levels().join(QStringLiteral("、"))));
    // The existence check runs inside the transaction, so it and the insert see the same table.
    store::Transaction transaction(bank);
    if (useridOf(bank, name))
        throw store::StoreError(base::Error::Kind::BadInput, QStringLiteral("已经存在此用户"));
    // The new userid is the row count plus one: with userids 1, 2 and 3 the new account gets 4,
    // which is free only while the numbering stays contiguous.
    const int count = bank.scalar(QStringLiteral("SELECT count(*) FROM UserEdit")).toInt();
    bank.execute(QStringLiteral("INSERT INTO UserEdit(userid,UserName,userpassword,Faculty) "
                                "VALUES(?1,?2,?3,?4)"),
                 {count + 1, name, store::PasswordHash::hash(password), level});
    transaction.commit();
}

void setPassword(store::Connection& bank, const QString& name, const QString& password)
{
    store::Transaction transaction(bank);
    const int id = require(bank, name);
    bank.execute(QStringLiteral("UPDATE UserEdit SET userpassword=?1 WHERE userid=?2"),
                 {store::PasswordHash::hash(password), id});
    transaction.commit();
}

void remove(store::Connection& bank, const QString& name)
{
    // Refused before any transaction is opened, so nothing in the bank is touched.
    if (name == kGuest)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("默认用户为Guest，不能删除，只能修改其密码！"));
    store::Transaction transaction(bank);
    const int id = require(bank, name);
    bank.execute(QStringLiteral("DELETE FROM UserEdit WHERE userid=?1"), {id});
    // Closes the gap left by the deletion: removing userid 2 from 1..4 turns 3 and 4 into 2 and 3,
    // in the same transaction as the delete.
    bank.execute(QStringLiteral("UPDATE UserEdit SET userid=userid-1 WHERE userid>?1"), {id});
    transaction.commit();
}

} // namespace Accounts
