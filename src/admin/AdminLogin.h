#pragma once

#include <QString>
#include <QVariant>

// The password check of the administrator login.
namespace AdminLogin {

enum class Outcome {
    Accepted,
    WrongPassword,
    // The account has no password and the bank is in exam mode: such an account would show every
    // key to anyone at an exam PC, so it is refused.
    NoPasswordInExamMode,
};

// Compares the entered password exactly (case and spaces count) with the stored hash; NULL and
// empty stored values are the empty password.
Outcome check(const QVariant& storedPassword, const QString& entered, bool examMode);

} // namespace AdminLogin
