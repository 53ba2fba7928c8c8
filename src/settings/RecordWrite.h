#pragma once

#include "store/Connection.h"
#include "store/Recordset.h"
#include "store/StoreError.h"

#include <QString>

// Changes of the settings windows to one standing recordset of the bank.
namespace RecordWrite {

inline const QString kChangedElsewhere = QStringLiteral("题库已被其他程序修改，已重新读取。");

// Reads the records afresh with their query, dropping anything pending; stands on the first.
inline void reread(store::Connection* bank, store::Recordset& records, const QString& query)
{
    if (!bank)
        throw store::StoreError(QStringLiteral("题库没有打开。"));
    records.close();
    records.open(*bank, query);
    if (records.recordCount() > 0)
        records.moveFirst();
}

// Runs a change of the records and stores it in one transaction. The change is refused when
// another program changed the records since they were read (they are addressed by the places
// read) or when the bank refuses it; the file then keeps what it held, the records are read
// afresh so that nothing stays pending, and StoreError is thrown.
template <class Change>
void write(store::Connection* bank, store::Recordset& records, const QString& query,
           Change&& change)
{
    if (!bank || !records.isOpen())
        throw store::StoreError(QStringLiteral("题库没有打开。"));
    try {
        store::Transaction transaction(*bank);
        // From here on the write lock is held: no other program changes the file until the
        // commit.
        if (records.isStale())
            throw store::StoreError(base::Error::Kind::Conflict, kChangedElsewhere);
        change();
        records.update();
        transaction.commit();
    } catch (const store::StoreError&) {
        reread(bank, records, query);
        throw;
    }
}

} // namespace RecordWrite
