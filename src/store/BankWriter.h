#pragma once

#include "PasswordHash.h"

#include <QString>
#include <QStringList>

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

// Question id of type 1..4 and 1-based sequence number: "10001".
QString questionId(int type, int sequence);

void addQuestion(Connection& connection, const Question& question);
void addUser(Connection& connection, int userid, const QString& name, const QString& password,
             const QString& faculty, PasswordHash::Cost cost = PasswordHash::Cost::Interactive);
// Writes the one configuration record; config.mima is ignored in favour of startPassword.
void setPaper(Connection& connection, const PaperConfig& config, const QString& startPassword,
              bool keyDisp, PasswordHash::Cost cost = PasswordHash::Cost::Interactive);

} // namespace BankWriter
