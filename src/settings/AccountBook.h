#pragma once

#include <QString>
#include <QStringList>

namespace store {
struct SharedState;
}

// The administrator accounts of the question bank (table UserEdit) as the account and password
// panels change them, through the shared account recordset. Accounts are addressed by their
// 1-based position in userid order; userid equals that position, and adding and deleting keep it
// so. Passwords are stored as hash strings only.
class AccountBook
{
public:
    explicit AccountBook(store::SharedState& state) : m_state(state) {}

    struct Account
    {
        QString name;
        QString faculty;
    };

    // Re-reads the accounts from the table and gives their names in order.
    QStringList names();
    // The account at a position, with the recordset moved there.
    Account at(int position);
    int count() const;

    enum class NameProblem {
        None,
        EmptyOrTooLong, // store::checkAccountName refuses it
        Exists          // an account of exactly this name exists (letter case and spaces count)
    };
    NameProblem checkNewName(const QString& name);

    // Adds an account after the last one with the hash of the password (which may be empty).
    void add(const QString& name, const QString& level, const QString& password);

    enum class Refusal {
        None,
        OwnAccount, // the named account is the logged-in one
        Guest       // the default account keeps its place and level
    };
    // Deletes the account at a position and renumbers the accounts after it, all in one
    // transaction. listText is the text the list shows; it is compared with the logged-in name.
    Refusal remove(int position, const QString& listText, const QString& loginName);
    // Gives the account at a position another level.
    Refusal setLevel(int position, const QString& listText, const QString& loginName,
                     const QString& level);

    enum class PasswordChange {
        Changed,
        WrongOld,     // the old password does not match the stored one
        EntriesDiffer // the two entries of the new password differ
    };
    PasswordChange changePassword(int position, const QString& oldPassword,
                                  const QString& newPassword, const QString& repeated);

    // The position of the account with exactly this name, or 0.
    int positionOf(const QString& name);

private:
    store::SharedState& m_state;
};
