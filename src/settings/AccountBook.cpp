/*
 * Works on the shared users recordset by moving its current record with setAbsolutePosition before
 * each read or write, so at() leaves the recordset on the account and setLevel writes to whatever
 * record at() chose. names(), add() and remove() re-read the table and copy its record count into
 * the shared UserCount. Positions run from 1 and equal userid, which add and remove keep.
 */
#include "AccountBook.h"

#include "AccountTexts.h"
#include "store/AccountName.h"
#include "store/PasswordHash.h"
#include "store/SharedState.h"

namespace {

const QString kUserId = QStringLiteral("userid");
const QString kUserName = QStringLiteral("UserName");
const QString kPassword = QStringLiteral("userpassword");
const QString kFaculty = QStringLiteral("Faculty");
} // namespace

// Visits each position in turn, then returns to the first record so the current record is defined
// afterwards; with no accounts it stays where requery left it.
QStringList AccountBook::names()
{
    store::Recordset& users = m_state.rsUsers;
    users.requery();
    m_state.UserCount = users.recordCount();
    QStringList result;
    for (int p = 1; p <= users.recordCount(); ++p) {
        users.setAbsolutePosition(p);
        result << users.text(kUserName);
    }
    if (users.recordCount() > 0)
        users.moveFirst();
    return result;
}

int AccountBook::count() const
{
    return m_state.rsUsers.recordCount();
}

AccountBook::Account AccountBook::at(int position)
{
    store::Recordset& users = m_state.rsUsers;
    users.setAbsolutePosition(position);
    return {users.text(kUserName), users.text(kFaculty)};
}

// A linear scan; each at() moves the recordset, so it is left on the match, or on the last account
// when none matches and 0 is returned.
int AccountBook::positionOf(const QString& name)
{
    for (int p = 1; p <= count(); ++p)
        if (at(p).name == name)
            return p;
    return 0;
}

AccountBook::NameProblem AccountBook::checkNewName(const QString& name)
{
    if (!store::checkAccountName(name))
        return NameProblem::EmptyOrTooLong;
    // The comparison is exact, so "Admin" and "admin" are two names.
    return positionOf(name) > 0 ? NameProblem::Exists : NameProblem::None;
}

void AccountBook::add(const QString& name, const QString& level, const QString& password)
{
    store::Recordset& users = m_state.rsUsers;
    const QString hashed = store::PasswordHash::hash(password);
    users.addNew();
    // The new userid follows the record count so ids keep matching positions, as remove's
    // renumbering also does.
    users.setValue(kUserId, users.recordCount() + 1);
    users.setValue(kUserName, name);
    users.setValue(kPassword, hashed);
    users.setValue(kFaculty, level);
    users.update();
    // Re-read so the new row takes its place in userid order and the shared count is current.
    users.requery();
    m_state.UserCount = users.recordCount();
}

AccountBook::Refusal AccountBook::remove(int position, const QString& listText,
                                         const QString& loginName)
{
    // at() moves the recordset onto this account, which deleteCurrent then deletes.
    const Account account = at(position);
    // Both the text the list shows and the stored name are compared with the login name.
    if (listText == loginName || account.name == loginName)
        return Refusal::OwnAccount;
    if (account.name == AccountTexts::kGuest)
        return Refusal::Guest;

    store::Recordset& users = m_state.rsUsers;
    try {
        store::Transaction transaction(*m_state.cnBank);
        users.deleteCurrent();
        // The accounts after the deleted one move up one place; their userid follows.
        for (int p = position; p <= users.recordCount(); ++p) {
            users.setAbsolutePosition(p);
            users.setValue(kUserId, p);
        }
        users.update();
        transaction.commit();
    } catch (...) {
        users.requery(); // the file kept every account; show it as it is
        m_state.UserCount = users.recordCount();
        throw;
    }
    users.requery();
    m_state.UserCount = users.recordCount();
    return Refusal::None;
}

AccountBook::Refusal AccountBook::setLevel(int position, const QString& listText,
                                           const QString& loginName, const QString& level)
{
    const Account account = at(position);
    if (listText == loginName || account.name == loginName)
        return Refusal::OwnAccount;
    if (account.name == AccountTexts::kGuest)
        return Refusal::Guest;
    store::Recordset& users = m_state.rsUsers;
    // Writes to the record at() moved to above.
    users.setValue(kFaculty, level);
    users.update();
    return Refusal::None;
}

AccountBook::PasswordChange AccountBook::changePassword(int position, const QString& oldPassword,
                                                        const QString& newPassword,
                                                        const QString& repeated)
{
    store::Recordset& users = m_state.rsUsers;
    users.setAbsolutePosition(position);
    // The old password is checked first, so a wrong old password reports WrongOld even when the
    // two new entries differ.
    if (!store::PasswordHash::verify(users.text(kPassword), oldPassword))
        return PasswordChange::WrongOld;
    if (newPassword != repeated)
        return PasswordChange::EntriesDiffer;
    users.setValue(kPassword, store::PasswordHash::hash(newPassword));
    users.update();
    return PasswordChange::Changed;
}
