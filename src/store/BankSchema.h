#pragma once

#include <QString>
#include <QStringList>

namespace store {

class Connection;

// The question bank's three tables. Column order is significant: the grid editor writes an edited
// cell back by column ordinal.
namespace BankSchema {

QString fileName(); // "vexa.mdb"
QString filePath(const QString& programDir);

const QStringList& subjectsColumns();
// The first columns of subjects (subjectid .. selectE) that must stand at their ordinals.
constexpr int kOrdinalColumns = 9;
const QStringList& userEditColumns();
const QStringList& paperColumns();

// The column that names a record of a table in every write: subjectid for subjects, userid for
// UserEdit; empty for paper, whose one record is the whole table.
QString keyColumn(const QString& table);

// Creates the three tables in an empty database.
void create(Connection& connection);

// Checks that the tables and columns the program reads are there: subjectid .. selectE at their
// ordinals, every other column anywhere in its table. Throws StoreError naming the file and the
// first missing table, missing column or column out of place.
void validate(Connection& connection);

} // namespace BankSchema

} // namespace store
