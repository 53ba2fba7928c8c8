#pragma once

#include <QString>
#include <QStringList>

namespace store {
class Connection;
}

// Changes the configuration record of a bank one column at a time. A value is refused with the
// program's own words when the program would refuse it at start-up, and with the tool's ranges
// when it is outside what a paper can use: title non-empty, the four counts 0..100 with a total of
// 1..paper::kMaxQuestions, fixed papers 0..99, points 0..100, minutes 0..179, display used/left,
// mode exam/practice, show-answers yes/no.
namespace ConfigEditor {

const QStringList& keys(); // the settable columns; the start password has its own command

// Stores the value (one transaction). Throws store::StoreError with the reason when it is refused.
void set(store::Connection& bank, const QString& key, const QString& value);
// Stores the start password hashed.
void setStartPassword(store::Connection& bank, const QString& password);

} // namespace ConfigEditor
