#pragma once

#include "PasswordHash.h"

#include <QString>
#include <QStringList>

namespace store {

class Connection;
struct PaperConfig;

// Writes rows into a question bank: used by the bank tool and by test fixtures. Passwords are
// passed in plain and stored hashed.
namespace BankWriter {

struct Question
{
    QString subjectid; // type digit + four-digit sequence number
    QString section;
    QString content;
    QString key;
    QStringList options; // selectA .. selectE, missing ones stored empty
};

void addQuestion(Connection& connection, const Question& question);
void addUser(Connection& connection, int userid, const QString& name, const QString& password,
             const QString& faculty, PasswordHash::Cost cost = PasswordHash::Cost::Interactive);
// Writes the one configuration record; config.mima is ignored in favour of startPassword.
void setPaper(Connection& connection, const PaperConfig& config, const QString& startPassword,
              bool keyDisp, PasswordHash::Cost cost = PasswordHash::Cost::Interactive);

} // namespace BankWriter

} // namespace store
