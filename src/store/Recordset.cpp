#include "Recordset.h"

#include "Connection.h"
#include "StoreError.h"

#include <QRegularExpression>

namespace store {

namespace {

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
    m_connection = &connection;
    m_sql = sql;
    m_table = match.captured(1);
    try {
        load();
    } catch (const StoreError&) {
        // A query that fails leaves no recordset open on no rows: callers test isOpen().
        close();
        throw;
    }
}

void Recordset::load()
{
    // The rowid is selected first so that each row can be written back; the rest of the row is
    // the query's own columns in their ordinals.
    QString sql = m_sql;
    sql.replace(QRegularExpression(QStringLiteral("^\\s*select\\s+"),
                                   QRegularExpression::CaseInsensitiveOption),
                QStringLiteral("SELECT rowid AS \"__rowid\", "));
    // Everything is read before the recordset changes, so a query that fails part-way leaves the
    // rows as they were.
    Statement st(*m_connection, sql);
    QStringList columns;
    QHash<QString, int> ordinals;
    for (int c = 1; c < st.columnCount(); ++c) {
        columns << st.columnName(c);
        ordinals.insert(st.columnName(c).toLower(), c - 1);
    }
    QVector<QVector<QVariant>> rows;
    QVector<qint64> rowids;
    const int n = int(columns.size());
    while (st.step()) {
        rowids.append(st.column(0).toLongLong());
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c)
            row[c] = st.column(c + 1);
        rows.append(std::move(row));
    }
    m_columns = std::move(columns);
    m_ordinals = std::move(ordinals);
    m_rows = std::move(rows);
    m_rowids = std::move(rowids);
    m_pending.clear();
    m_adding = false;
    m_onDeleted = false;
    m_pos = 0;
}

void Recordset::close()
{
    m_connection = nullptr;
    m_rows.clear();
    m_rowids.clear();
    m_columns.clear();
    m_ordinals.clear();
    m_pending.clear();
    m_adding = false;
    m_onDeleted = false;
    m_pos = 0;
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
    return m_rows[m_pos][ordinal];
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
    return m_rows[position - 1][ordinal];
}

void Recordset::setValue(int ordinal, const QVariant& v)
{
    if (ordinal < 0 || ordinal >= fieldCount())
        throw StoreError(QStringLiteral("表“%1”没有第 %2 列。").arg(m_table).arg(ordinal));
    requireCurrent("修改字段");
    const QVariant nv = normalised(v);
    if (!m_adding && sameValue(m_rows[m_pos][ordinal], nv))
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

void Recordset::flush()
{
    if (!m_adding && m_pending.isEmpty())
        return;
    QList<int> ordinals = m_pending.keys();
    std::sort(ordinals.begin(), ordinals.end());
    QVector<QVariant> values;
    QStringList names;
    for (int o : ordinals) {
        names << QStringLiteral("\"%1\"").arg(m_columns[o]);
        values << m_pending.value(o);
    }
    if (m_adding) {
        QStringList marks;
        for (int i = 1; i <= names.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(m_table)
                                : QStringLiteral("INSERT INTO \"%1\"(%2) VALUES(%3)")
                                      .arg(m_table, names.join(','), marks.join(','));
        m_connection->execute(sql, values);
        const qint64 rowid =
            m_connection->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        // Read the stored row back so that defaults show as the file holds them.
        QStringList quoted;
        for (const QString& c : m_columns)
            quoted << QStringLiteral("\"%1\"").arg(c);
        Statement st(
            *m_connection,
            QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid=?1").arg(quoted.join(','), m_table));
        st.bind(1, rowid);
        QVector<QVariant> row(fieldCount());
        if (st.step())
            for (int c = 0; c < fieldCount(); ++c)
                row[c] = st.column(c);
        m_rows.append(row);
        m_rowids.append(rowid);
        m_pos = int(m_rows.size()) - 1;
    } else {
        requireCurrent("写入记录");
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets << QStringLiteral("%1=?%2").arg(names[i]).arg(i + 1);
        values << m_rowids[m_pos];
        m_connection->execute(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid=?%3")
                                  .arg(m_table, sets.join(','))
                                  .arg(values.size()),
                              values);
        for (int o : ordinals)
            m_rows[m_pos][o] = m_pending.value(o);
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
    m_connection->execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid=?1").arg(m_table),
                          {m_rowids[m_pos]});
    m_rows.remove(m_pos);
    m_rowids.remove(m_pos);
    m_onDeleted = true;
}

void Recordset::resync(int first, int last)
{
    if (!isOpen())
        throw StoreError(QStringLiteral("记录集没有打开。"));
    flush();
    if (first < 1 || last > recordCount() || first > last)
        return;
    QStringList quoted;
    for (const QString& c : m_columns)
        quoted << QStringLiteral("\"%1\"").arg(c);
    Statement& st = m_connection->cached(
        QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid=?1").arg(quoted.join(','), m_table));
    for (int p = first - 1; p < last; ++p) {
        st.bind(1, m_rowids[p]);
        if (!st.step())
            throw StoreError(
                QStringLiteral("表“%1”的第 %2 条记录已不在文件中。").arg(m_table).arg(p + 1));
        QVector<QVariant>& row = m_rows[p];
        for (int c = 0; c < fieldCount(); ++c)
            row[c] = st.column(c);
        st.reset();
    }
}

void Recordset::requery()
{
    if (!isOpen())
        throw StoreError(QStringLiteral("记录集没有打开。"));
    flush();
    load();
}

} // namespace store
