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
const QStringList& userEditColumns();
const QStringList& paperColumns();

// Creates the three tables in an empty database.
void create(Connection& connection);

// Throws StoreError naming the file and the first missing table or misplaced column.
void validate(Connection& connection);

} // namespace BankSchema

} // namespace store
