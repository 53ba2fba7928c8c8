#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace store {

class Recordset;
struct PaperConfig;

// Reads the configuration record (the first record of the paper table) strictly: every number
// column must hold a 16-bit integer, every yes/no column 0, 1 or true/false, the two texts a
// value; no count may be negative and a paper may not hold more questions than the per-question
// arrays have entries (paper::checkPaperTotal). Whatever reads the record (the program at start-up,
// the exam window's re-read of the counts, the bank tool) goes through these functions, so they all
// refuse the same values with the same words.
class ConfigurationRecord
{
public:
    // The checked columns by kind, in the table's order.
    static const QStringList& numberColumns(); // SCNo .. STfs and JSsj
    static const QStringList& countColumns();  // SCNo, SMNo, SJNo, STNo, ZNo: never below 0
    static const QStringList& yesNoColumns();  // ZFjs, LxKs, KeyDisp
    static const QStringList& textColumns();   // Biaoti, mima

    // Copies every column but KeyDisp from the current record into a PaperConfig and checks
    // KeyDisp too. Throws StoreError naming the bank file, the column and what is wrong.
    static PaperConfig read(const Recordset& paper, const QString& bankPath);

    // Reads SCNo, SMNo and SJNo again from the current record into config and checks the paper's
    // total with the STNo it already holds. Throws StoreError as read() does; config is then
    // unchanged.
    static void rereadCounts(const Recordset& paper, const QString& bankPath, PaperConfig& config);

    // What is wrong with a value of a column, worded to follow "…的试卷设置记录中"; empty when
    // the program accepts it. Unknown columns are accepted.
    static QString problem(const QString& column, const QVariant& value);
    // The whole message for a problem of the record in a bank file.
    static QString message(const QString& bankPath, const QString& problem);

    // The accepted reading of a value; call only for a value without problem().
    static qint16 number(const QVariant& value);
    static bool yesNo(const QVariant& value);
};

} // namespace store
