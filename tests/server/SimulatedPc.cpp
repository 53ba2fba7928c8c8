/*
 * Builds a simulated exam PC from a candidate number and writes its result locally, as the exam
 * window does. make derives each row field from the number and gives the PC its own results folder
 * and a new random sitting id. recordLocally turns the result into a sitting record for
 * store::RecordResult.
 */
#include "SimulatedPc.h"

#include "server/ResultDelivery.h"
#include "store/JournalState.h"
#include "store/ResultsFile.h"

#include <QDir>
#include <QUuid>

SimulatedPc SimulatedPc::make(const QString& root, int number)
{
    SimulatedPc pc;
    pc.settings.resultsDir = QDir(root).filePath(QStringLiteral("pc%1").arg(number));
    QDir().mkpath(pc.settings.resultsDir);
    store::ResultRow& row = pc.result.row;
    row.studentNo = QStringLiteral("2026%1").arg(number, 4, 10, QLatin1Char('0'));
    row.studentName = QStringLiteral("考生%1").arg(number);
    row.single = number % 40;
    row.multiple = number % 20;
    row.trueFalse = number % 10;
    row.fillIn = number % 30;
    row.total = row.single + row.multiple + row.trueFalse + row.fillIn;
    row.paper = QStringLiteral("第%1套").arg(number % 3 + 1);
    row.submitted = QStringLiteral("2026/12/13 10:%1:00").arg(number % 60, 2, 10, QLatin1Char('0'));
    row.ipAddress = QStringLiteral("10.0.%1.%2").arg(number / 250).arg(number % 250 + 1);
    pc.result.sittingId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    pc.result.hostName = QStringLiteral("pc-%1").arg(number);
    pc.result.resumes = number % 3;
    return pc;
}

bool SimulatedPc::recordLocally() const
{
    store::JournalState journal;
    journal.sittingId = result.sittingId;
    journal.studentNo = result.row.studentNo;
    journal.studentName = result.row.studentName;
    // A result with no resume count is recorded as 0 resumes.
    journal.resumes = result.resumes.value_or(0);
    return store::RecordResult(result.row, settings, store::SittingRecord::of(journal, result.row))
        .has_value();
}
