#pragma once

#include "store/BankWriter.h"
#include "store/SharedState.h"

#include <QList>

// Builds small question banks for tests: a configuration record, accounts and questions, written
// into vexa.mdb of a folder with the real encryption. Passwords are hashed with the least limits,
// which verify as any other hash but cost next to nothing.
class BankBuilder
{
public:
    BankBuilder();

    store::PaperConfig paper; // defaults: exam mode, 2 fixed papers, 2/1/1/1 questions
    QString startPassword = QStringLiteral("kaishi");
    bool keyDisp = false;

    struct User
    {
        QString name, password, faculty;
    };
    QList<User> users; // defaults: Guest and admin
    QList<store::BankWriter::Question> rows;

    // Adds one question; empty options get "选项A".. for the choice types.
    BankBuilder& question(int type, int sequence, const QString& key, const QString& content = {},
                          QStringList options = {});
    // Adds count questions of a type with sequence numbers 1..count and keys cycling through
    // valid values (single A..D, multiple AB/ACD/BCE, true/false Y/N, fill-in 答案n).
    BankBuilder& questions(int type, int count);

    static QString keyFor(int type, int sequence);

    // Writes the bank into folder/vexa.mdb (replacing any) and returns its path.
    QString build(const QString& folder,
                  const QString& password = store::Settings::defaultDbPassword()) const;
};

// A bank of `perType` questions of each type (keys by BankBuilder::keyFor) whose texts all read
// `text`, written into folder/vexa.mdb with the default password; the folder is made when
// missing. Returns the bank's path.
QString buildBank(const QString& folder, const QString& text, int perType = 3);
