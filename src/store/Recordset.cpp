#include "Recordset.h"

#include "BankSchema.h"
#include "Connection.h"
#include "StoreError.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <sqlcipher/sqlite3.h>

namespace store {

namespace {

// Records read together while reading stays in one region (a grid page, a scan): a page takes
// two or three reads. A record wanted on its own (a draw of a random paper) is read alone.
constexpr int kBlock = 16;

const QString kStaleMessage = QStringLiteral("题库已被其他程序修改，已重新读取。");

// Values are kept as the file returns them: integers as 64-bit, booleans as 0 or 1.
QVariant normalised(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QVariant(v.toLongLong());
    case QMetaType::QByteArray:
    case QMetaType::Double:
    case QMetaType::Float:
        return v;
    default:
        return QVariant(v.toString());
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() != b.typeId())
        return false;
    return a == b;
}

QString textOfKey(const QVariant& key)
{
    return key.isNull() ? QString() : key.toString();
}

} // namespace

void Recordset::open(Connection& connection, const QString& sql)
{
    static const QRegularExpression fromTable(QStringLiteral("\\bfrom\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::UseUnicodePropertiesOption);
    const auto match = fromTable.match(sql);
    if (!match.hasMatch())
        throw StoreError(QStringLiteral("无法识别的查询：%1").arg(sql));
    close();
    static const QRegularExpression condition(QStringLiteral("\\bwhere\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    m_connection = &connection;
    m_sql = sql;
    m_table = match.captured(1);
    m_wholeTable = !condition.match(sql).hasMatch();
    try {
        // The columns are the query's own, in their ordinals; the statement is only prepared.
        Statement st(connection, sql);
        for (int c = 0; c < st.columnCount(); ++c) {
            m_columns << st.columnName(c);
            m_ordinals.insert(st.columnName(c).toLower(), c);
        }
        m_keyColumn = BankSchema::keyColumn(m_table);
        m_keyOrdinal = m_keyColumn.isEmpty() ? -1 : ordinalOf(m_keyColumn);
        if (!m_keyColumn.isEmpty() && m_keyOrdinal < 0)
            throw StoreError(QStringLiteral("查询“%1”没有读出数据表“%2”的字段“%3”。")
                                 .arg(sql, m_table, m_keyColumn));
        load();
    } catch (const StoreError&) {
        close();
        throw;
    }
}

void Recordset::load()
{
    // The version is taken before the query runs: a commit between the two makes the recordset
    // look changed when it is not, never the other way round.
    const qint64 version = m_connection->dataVersion();
    QVector<QVariant> keys;
    QVector<Row> held;
    if (m_keyOrdinal >= 0) {
        static const QRegularExpression selectList(
            QStringLiteral("^\\s*select\\s+.*?\\s+from\\s+"),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::DotMatchesEverythingOption);
        QString sql = m_sql;
        sql.replace(selectList, QStringLiteral("SELECT %1 FROM ").arg(quotedName(m_keyColumn)));
        Statement st(*m_connection, sql);
        while (st.step())
            keys.append(st.column(0));
    } else {
        Statement st(*m_connection, m_sql);
        const int n = fieldCount();
        while (st.step()) {
            Row row(n);
            for (int c = 0; c < n; ++c)
                row[c] = st.column(c);
            held.append(std::move(row));
            keys.append(QVariant());
        }
    }
    m_keys = std::move(keys);
    m_held = std::move(held);
    m_cache.clear();
    m_lastRead = -1;
    m_cacheRollbacks = m_connection->rollbacks();
    m_uniform = UniformColumn();
    m_dataVersion = version;
    m_pending.clear();
    m_adding = false;
    m_onDeleted = false;
    m_pos = 0;
}

void Recordset::close()
{
    m_connection = nullptr;
    m_uniform = UniformColumn();
    m_keys.clear();
    m_held.clear();
    m_cache.clear();
    m_columns.clear();
    m_ordinals.clear();
    m_keyColumn.clear();
    m_keyOrdinal = -1;
    m_pending.clear();
    m_adding = false;
    m_onDeleted = false;
    m_pos = 0;
}

bool Recordset::isStale() const
{
    return m_connection &&
           (m_connection->dataVersion() != m_dataVersion || m_connection->fileReplaced());
}

QString Recordset::keyText(int index) const
{
    return textOfKey(m_keys[index]);
}

QString Recordset::quotedColumns() const
{
    QStringList names;
    for (const QString& c : m_columns)
        names << quotedName(c);
    return names.join(QLatin1Char(','));
}

const Recordset::Row* Recordset::rowAt(int index) const
{
    if (index < 0 || index >= recordCount())
        return nullptr;
    if (m_keyOrdinal < 0)
        return &m_held[index];
    // Rows read inside a transaction that was since undone may hold what is no longer stored.
    if (m_cacheRollbacks != m_connection->rollbacks()) {
        m_cache.clear();
        m_cacheRollbacks = m_connection->rollbacks();
    }
    if (const Row* row = m_cache.find(keyText(index)))
        return row;
    fetchBlockAround(index);
    return m_cache.find(keyText(index));
}

void Recordset::fetchBlockAround(int index) const
{
    // A record near the one read last (a grid page being drawn, a scan in either direction)
    // reads the block of records around it, as do the first reads after loading; a record far
    // from it (a draw of a random paper) is read alone, so scattered reads cost one record each
    // and bring in no neighbours they do not want.
    const bool near = m_lastRead < 0 || std::abs(index - m_lastRead) <= kBlock;
    m_lastRead = index;
    const int first = near ? index - index % kBlock : index;
    const int last = near ? std::min(recordCount(), first + kBlock) - 1 : index;
    QVector<QVariant> keys;
    for (int i = first; i <= last; ++i)
        keys << m_keys[i];
    readRows(keys);
}

void Recordset::readRows(const QVector<QVariant>& keys) const
{
    QString condition;
    if (keys.size() == 1) {
        condition = QStringLiteral("=?1");
    } else {
        QStringList marks;
        for (int i = 1; i <= kBlock; ++i)
            marks << QStringLiteral("?%1").arg(i);
        condition = QStringLiteral(" IN (%1)").arg(marks.join(','));
    }
    Statement& st = m_connection->cached(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
            .arg(quotedColumns(), quotedName(m_table), quotedName(m_keyColumn), condition));
    // Every mark is bound, so that none keeps a key of an earlier read.
    const int marks = keys.size() == 1 ? 1 : kBlock;
    for (int i = 0; i < marks; ++i)
        st.bind(i + 1, i < keys.size() ? keys[i] : QVariant());
    QHash<QString, Row> found;
    try {
        while (st.step()) {
            Row row(fieldCount());
            for (int c = 0; c < fieldCount(); ++c)
                row[c] = st.column(c);
            found.insert(textOfKey(row[m_keyOrdinal]), std::move(row));
        }
    } catch (const StoreError&) {
        st.reset();
        throw;
    }
    st.reset();
    m_cache.makeRoom(int(keys.size()));
    for (const QVariant& key : keys) {
        // A record no longer in the file reads as an empty row: its fields are NULL.
        const QString text = textOfKey(key);
        m_cache.insert(text, found.value(text));
    }
}

int Recordset::absolutePosition() const
{
    if (m_onDeleted || bof() || eof())
        return 0;
    return m_pos + 1;
}

void Recordset::moveTo(int index)
{
    if (!isOpen())
        throw StoreError(QStringLiteral("记录集没有打开。"));
    if (m_adding || (!m_pending.isEmpty() && index != m_pos))
        flush();
    m_pos = index;
    m_onDeleted = false;
}

void Recordset::setAbsolutePosition(int position)
{
    if (position < 1 || position > recordCount())
        throw StoreError(QStringLiteral("表“%1”没有第 %2 条记录（共 %3 条）。")
                             .arg(m_table)
                             .arg(position)
                             .arg(recordCount()));
    moveTo(position - 1);
}

void Recordset::moveFirst()
{
    moveTo(0);
}
void Recordset::moveLast()
{
    moveTo(std::max(0, recordCount() - 1));
}

void Recordset::moveNext()
{
    if (m_onDeleted) {
        // The record that followed the deleted one already stands at the deleted position.
        moveTo(m_pos);
        return;
    }
    if (eof())
        throw StoreError(QStringLiteral("表“%1”已经到了最后一条记录之后。").arg(m_table));
    moveTo(m_pos + 1);
}

int Recordset::ordinalOf(const QString& name) const
{
    return m_ordinals.value(name.toLower(), -1);
}

void Recordset::requireCurrent(const char* operation) const
{
    if (!isOpen())
        throw StoreError(QStringLiteral("记录集没有打开。"));
    if (!m_adding && m_onDeleted)
        throw StoreError(QStringLiteral("表“%1”的当前记录已被删除，无法%2。")
                             .arg(m_table, QString::fromUtf8(operation)));
    if (!m_adding && (bof() || eof()))
        throw StoreError(QStringLiteral("表“%1”没有当前记录，无法%2。")
                             .arg(m_table, QString::fromUtf8(operation)));
}

QVariant Recordset::value(int ordinal) const
{
    if (ordinal < 0 || ordinal >= fieldCount())
        throw StoreError(QStringLiteral("表“%1”没有第 %2 列。").arg(m_table).arg(ordinal));
    const auto pending = m_pending.constFind(ordinal);
    if (pending != m_pending.cend())
        return *pending;
    if (m_adding)
        return QVariant();
    requireCurrent("读取字段");
    return valueAt(m_pos + 1, ordinal);
}

QVariant Recordset::value(const QString& name) const
{
    const int ordinal = ordinalOf(name);
    if (ordinal < 0)
        throw StoreError(QStringLiteral("表“%1”没有字段“%2”。").arg(m_table, name));
    return value(ordinal);
}

QVariant Recordset::valueAt(int position, int ordinal) const
{
    if (position < 1 || position > recordCount() || ordinal < 0 || ordinal >= fieldCount())
        return QVariant();
    // The key is held for every record: reading it costs no read of the file.
    if (ordinal == m_keyOrdinal)
        return m_keys[position - 1];
    const Row* row = rowAt(position - 1);
    return row ? row->value(ordinal) : QVariant();
}

void Recordset::setValue(int ordinal, const QVariant& v)
{
    if (ordinal < 0 || ordinal >= fieldCount())
        throw StoreError(QStringLiteral("表“%1”没有第 %2 列。").arg(m_table).arg(ordinal));
    requireCurrent("修改字段");
    const QVariant nv = normalised(v);
    if (!m_adding && sameValue(valueAt(m_pos + 1, ordinal), nv))
        m_pending.remove(ordinal);
    else
        m_pending.insert(ordinal, nv);
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    const int ordinal = ordinalOf(name);
    if (ordinal < 0)
        throw StoreError(QStringLiteral("表“%1”没有字段“%2”。").arg(m_table, name));
    setValue(ordinal, v);
}

void Recordset::addNew()
{
    if (!isOpen())
        throw StoreError(QStringLiteral("记录集没有打开。"));
    if (hasPendingChange())
        flush();
    m_adding = true;
    m_onDeleted = false;
    m_pending.clear();
}

void Recordset::update()
{
    if (!isOpen())
        throw StoreError(QStringLiteral("记录集没有打开。"));
    flush();
}

void Recordset::refuseIfStale()
{
    if (m_connection->fileReplaced())
        throw StoreError(base::Error::Kind::Conflict,
                         QStringLiteral("数据库文件“%1”已被其他程序换成了另一个文件（例如重新创建了"
                                        "题库），没有保存任何改动；请关闭程序后重新打开。")
                             .arg(m_connection->path()));
    if (m_connection->dataVersion() == m_dataVersion)
        return;
    load();
    throw StoreError(base::Error::Kind::Conflict, kStaleMessage);
}

void Recordset::refuseChangedCount(int changed)
{
    const QString record = m_keyOrdinal < 0
                               ? QStringLiteral("试卷设置记录")
                               : QStringLiteral("%1 为“%2”的记录").arg(m_keyColumn, keyText(m_pos));
    if (changed == 0)
        throw StoreError(base::Error::Kind::Conflict,
                         QStringLiteral("数据表“%1”中%2已不在文件中（可能已被其他程序删除或重新"
                                        "编号），没有保存任何改动。")
                             .arg(m_table, record));
    throw StoreError(base::Error::Kind::Conflict,
                     QStringLiteral("数据表“%1”中%2不止一条（共 %3 条），没有保存任何改动。")
                         .arg(m_table, record)
                         .arg(changed));
}

// Runs one write in its own transaction (a savepoint of the caller's one, when there is one):
// the file is checked for another writer once the write lock is held, and whatever the write
// throws undoes it and leaves nothing pending. A write that owned its transaction reads the
// query again when it failed, so that the recordset shows what is stored; inside a caller's
// transaction that is the caller's part once it has rolled back.
template <class Change> void Recordset::guardedWrite(Change&& change)
{
    const bool owner = sqlite3_get_autocommit(m_connection->handle()) != 0;
    const int pos = m_pos;
    try {
        Transaction transaction(*m_connection);
        refuseIfStale();
        change();
        transaction.commit();
    } catch (const StoreError& e) {
        dropUnwritten();
        // A refused write may have met records that moved: the keys are read again, and the
        // recordset stays at its position as far as the records reach.
        if (owner && e.kind() == base::Error::Kind::Conflict) {
            try {
                load();
                m_pos = std::min(pos, recordCount());
            } catch (const StoreError&) {
                // The file cannot be read now: the rows are read again when next wanted.
            }
        }
        throw;
    }
}

void Recordset::dropUnwritten()
{
    m_uniform = UniformColumn();
    m_pending.clear();
    m_adding = false;
    m_cache.clear();
    m_held.clear();
    if (m_keyOrdinal < 0) {
        // The configuration record is read whole; without it the recordset reads it again.
        try {
            load();
        } catch (const StoreError&) {
            m_keys.clear();
        }
    }
}

void Recordset::flush()
{
    if (!m_adding && m_pending.isEmpty())
        return;
    if (!m_adding)
        requireCurrent("写入记录");
    guardedWrite([this] { write(); });
}

void Recordset::write()
{
    QList<int> ordinals = m_pending.keys();
    std::sort(ordinals.begin(), ordinals.end());
    QVector<QVariant> values;
    QStringList names;
    for (int o : ordinals) {
        names << quotedName(m_columns[o]);
        values << m_pending.value(o);
    }
    if (m_adding) {
        QStringList marks;
        for (int i = 1; i <= names.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        const QString sql =
            names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(m_table))
                : QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                      .arg(quotedName(m_table), names.join(','), marks.join(','));
        m_connection->execute(sql, values);
        // The stored row is read back at once, so that defaults show as the file holds them and
        // the new record's key is the one the file gave it.
        Statement st(*m_connection, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1")
                                        .arg(quotedColumns(), quotedName(m_table)));
        st.bind(1, qint64(sqlite3_last_insert_rowid(m_connection->handle())));
        Row row(fieldCount());
        if (st.step())
            for (int c = 0; c < fieldCount(); ++c)
                row[c] = st.column(c);
        st.reset();
        if (m_uniform.ordinal >= 0)
            noteWritten(row[m_keyOrdinal >= 0 ? m_keyOrdinal : 0], m_uniform.ordinal,
                        row[m_uniform.ordinal]);
        if (m_keyOrdinal >= 0) {
            m_keys.append(row[m_keyOrdinal]);
            m_cache.insert(keyText(int(m_keys.size()) - 1), row);
        } else {
            m_keys.append(QVariant());
            m_held.append(row);
        }
        m_pos = int(m_keys.size()) - 1;
    } else {
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets << QStringLiteral("%1=?%2").arg(names[i]).arg(i + 1);
        QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quotedName(m_table), sets.join(','));
        if (m_keyOrdinal >= 0) {
            values << m_keys[m_pos];
            sql += QStringLiteral(" WHERE %1=?%2").arg(quotedName(m_keyColumn)).arg(values.size());
        }
        const int changed = m_connection->execute(sql, values);
        if (changed != 1)
            refuseChangedCount(changed);
        // The cached row (when there is a whole one) takes the written values; a changed key
        // names the record from now on.
        if (m_uniform.ordinal >= 0 && m_pending.contains(m_uniform.ordinal))
            noteWritten(m_keys[m_pos], m_uniform.ordinal, m_pending.value(m_uniform.ordinal));
        if (m_pending.contains(m_keyOrdinal))
            m_uniform = UniformColumn(); // a renamed record: the memo's keys no longer hold
        if (m_keyOrdinal >= 0) {
            const QString oldKey = keyText(m_pos);
            const Row* cached = m_cache.find(oldKey);
            Row row = cached && cached->size() == fieldCount() ? *cached : Row();
            m_cache.remove(oldKey);
            if (m_pending.contains(m_keyOrdinal))
                m_keys[m_pos] = m_pending.value(m_keyOrdinal);
            if (!row.isEmpty()) {
                for (int o : ordinals)
                    row[o] = m_pending.value(o);
                m_cache.insert(keyText(m_pos), std::move(row));
            }
        } else {
            for (int o : ordinals)
                m_held[m_pos][o] = m_pending.value(o);
        }
    }
    m_pending.clear();
    m_adding = false;
}

void Recordset::deleteCurrent()
{
    requireCurrent("删除记录");
    if (m_adding) {
        m_adding = false;
        m_pending.clear();
        return;
    }
    m_pending.clear();
    guardedWrite([this] {
        QString sql = QStringLiteral("DELETE FROM %1").arg(quotedName(m_table));
        QVector<QVariant> values;
        if (m_keyOrdinal >= 0) {
            sql += QStringLiteral(" WHERE %1=?1").arg(quotedName(m_keyColumn));
            values << m_keys[m_pos];
        }
        const int changed = m_connection->execute(sql, values);
        if (changed != 1)
            refuseChangedCount(changed);
    });
    m_uniform.others.remove(keyText(m_pos));
    if (m_keyOrdinal >= 0)
        m_cache.remove(keyText(m_pos));
    else
        m_held.remove(m_pos);
    m_keys.remove(m_pos);
    m_onDeleted = true;
}

void Recordset::noteWritten(const QVariant& key, int ordinal, const QVariant& value)
{
    if (ordinal != m_uniform.ordinal)
        return;
    if (sameValue(value, m_uniform.value))
        m_uniform.others.remove(textOfKey(key));
    else
        m_uniform.others.insert(textOfKey(key), key);
}

int Recordset::assignAll(int ordinal, const QVariant& value)
{
    if (!isOpen())
        throw StoreError(QStringLiteral("记录集没有打开。"));
    if (ordinal < 0 || ordinal >= fieldCount())
        throw StoreError(QStringLiteral("表“%1”没有第 %2 列。").arg(m_table).arg(ordinal));
    if (!m_wholeTable)
        throw StoreError(
            QStringLiteral("查询“%1”只读出表的一部分，不能一次修改所有记录。").arg(m_sql));
    flush();
    const QVariant v = normalised(value);
    // Right after an assignAll() of the same value, only the records written since can hold
    // another; without a key to name them the whole table is written.
    const bool known = m_keyOrdinal >= 0 && m_uniform.ordinal == ordinal &&
                       sameValue(m_uniform.value, v) &&
                       m_uniform.rollbacks == m_connection->rollbacks();
    int changed = 0;
    guardedWrite([&] {
        const QString column = quotedName(m_columns[ordinal]);
        if (!known) {
            changed = m_connection->execute(QStringLiteral("UPDATE %1 SET %2=?1 WHERE %2 IS NOT ?1")
                                                .arg(quotedName(m_table), column),
                                            {v});
            return;
        }
        const QString sql = QStringLiteral("UPDATE %1 SET %2=?1 WHERE %3=?2 AND %2 IS NOT ?1")
                                .arg(quotedName(m_table), column, quotedName(m_keyColumn));
        for (const QVariant& key : std::as_const(m_uniform.others))
            changed += m_connection->execute(sql, {v, key});
    });
    m_uniform = UniformColumn{ordinal, v, {}, m_connection->rollbacks()};
    // Cached rows take the value as the file now holds it; others are read when wanted.
    m_cache.clear();
    for (Row& row : m_held)
        row[ordinal] = v;
    return changed;
}

void Recordset::resync(int first, int last)
{
    if (!isOpen())
        throw StoreError(QStringLiteral("记录集没有打开。"));
    flush();
    if (first < 1 || last > recordCount() || first > last)
        return;
    // The statements may have changed the keys themselves: the keys are read again, which costs
    // far less than the rows, and the records stand where they stood.
    const int pos = m_pos;
    const bool onDeleted = m_onDeleted;
    const int count = recordCount();
    load();
    if (recordCount() != count)
        throw StoreError(QStringLiteral("表“%1”的记录数从 %2 条变为 %3 条，无法按原位置重新读取。")
                             .arg(m_table)
                             .arg(count)
                             .arg(recordCount()));
    m_pos = pos;
    m_onDeleted = onDeleted;
}

void Recordset::requery()
{
    if (!isOpen())
        throw StoreError(QStringLiteral("记录集没有打开。"));
    flush();
    load();
}

} // namespace store
