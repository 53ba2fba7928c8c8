/*
 * Decides an administrator login from the stored password value, the entered text and the
 * exam-mode flag.
 */
#include "AdminLogin.h"

#include "store/PasswordHash.h"

namespace AdminLogin {

Outcome check(const QVariant& storedPassword, const QString& entered, bool examMode)
{
    const QString stored = storedPassword.isNull() ? QString() : storedPassword.toString();
    if (!store::PasswordHash::verify(stored, entered))
        return Outcome::WrongPassword;
    // A wrong password is reported before the exam-mode refusal.
    if (entered.isEmpty() && examMode)
        return Outcome::NoPasswordInExamMode;
    return Outcome::Accepted;
}

} // namespace AdminLogin
