#pragma once

#include "paper/QuestionType.h"

#include <QString>

// Describes a question bank for the administrator: the configuration record one field per line,
// the question count of each type and the accounts with their levels. Passwords and their
// hashes are never shown; the start password is reported only as set or empty.
namespace BankReport {

// Opens the bank in the folder (throws StoreError when it cannot) and returns the description,
// lines ending in '\n'.
QString configuration(const QString& dir, const QString& dbPassword);

// One number per type after the type's title: "单选题 5，多选题 3，判断题 2，填空题 1".
QString perTypeCounts(const paper::PerType& counts);

} // namespace BankReport
