#pragma once

#include "server/ServerResult.h"
#include "store/SharedState.h"

#include <QString>

// One exam PC without windows: a candidate's sitting ended the way the exam window ends it
// (the row into the results file with its sitting record, then to the server through the outbox).
struct SimulatedPc
{
    store::Settings settings; // resultsDir and dbPassword
    server::ServerResult result;

    // Candidate "number" and a results folder of its own under `root`.
    static SimulatedPc make(const QString& root, int number);

    // Writes the row to the results file, as at 结束考试; false when that fails.
    bool recordLocally() const;
};
