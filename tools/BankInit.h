#pragma once

#include "store/BankWriter.h"
#include "store/SharedState.h"

#include <QList>
#include <QString>
#include <array>

// Creates a new, encrypted question bank in a folder: the three tables, the accounts "Guest"
// (no password) and "admin", the configuration record and a set of questions, all in one
// transaction. The bank is built beside the target under a temporary name and moved into place
// only when complete, so a failure never leaves a half-written bank nor destroys the old one.
class BankInit
{
public:
    struct Options
    {
        QString dir;
        bool force = false; // replace an existing bank
        QString dbPassword = store::Settings::defaultDbPassword();
        QString adminPassword; // empty: a random one is made
        QString startPassword; // empty: a random one is made
        QList<store::BankWriter::Question> questions;
    };

    struct Result
    {
        QString path;
        store::PaperConfig paper;
        std::array<int, 4> counts{}; // questions of type 1..4
        QString adminPassword;
        bool adminGenerated = false;
        QString startPassword;
        bool startGenerated = false;
    };

    // Exam mode, three fixed papers of 20/10/10/5 questions worth 2/3/1/2 points, 90 minutes,
    // remaining time shown.
    static store::PaperConfig defaultPaper();
    // The sample course bank built into the tool.
    static QList<store::BankWriter::Question> sampleQuestions();

    // Throws store::StoreError with a message for the user.
    static Result create(const Options& options);
};
