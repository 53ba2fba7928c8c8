/*
 * Presents one slice of a question recordset as a read-only table without copying any values.
 * fill() resets the model and stores the recordset pointer, offset, clamped row count, headers and
 * shading; every cell is then read from the recordset when the view asks for it. The model only
 * points to the recordset, so the recordset must stay valid until the next fill().
 * storedValueChanged() tells views that a stored value has changed.
 */
#include "QuestionGridModel.h"

#include "QuestionGridLayout.h"
#include "store/Recordset.h"

void QuestionGridModel::fill(const store::Recordset* questions, paper::QuestionType type,
                             int offset, int count, const Shading& shading)
{
    beginResetModel();
    m_questions = questions;
    m_type = type;
    m_offset = offset;
    // Clamped to the records after the offset: an offset of 90 and a count of 20 on 100 records
    // give 10 rows. An offset past the end, or a null recordset, gives 0 rows.
    m_count = questions ? std::max(0, std::min(count, questions->recordCount() - offset)) : 0;
    m_headers = QuestionGridLayout::headers(type);
    m_shading = shading;
    endResetModel();
}

int QuestionGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int QuestionGridModel::columnCount(const QModelIndex& parent) const
{
    // The first header, "序号", belongs to the vertical header, so the table has one column fewer
    // than the layout.
    return parent.isValid() ? 0 : int(m_headers.size()) - 1;
}

QString QuestionGridModel::cellText(int row, int column) const
{
    if (!m_questions || row < 0 || row >= m_count)
        return QString();
    // Record positions start at 1, hence the first + 1; the second + 1 skips field 0, which holds
    // the id.
    return m_questions->valueAt(m_offset + row + 1, column + 1).toString();
}

QString QuestionGridModel::sequenceText(int row) const
{
    if (!m_questions || row < 0 || row >= m_count)
        return QString();
    return QuestionGridLayout::sequenceText(m_questions->valueAt(m_offset + row + 1, 0).toString());
}

QVariant QuestionGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return cellText(index.row(), index.column());
    case Qt::BackgroundRole:
        if (m_shading.on)
            return (index.row() % 2 == 0) ? m_shading.oddRows : m_shading.evenRows;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant QuestionGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_headers.value(section + 1);
    return sequenceText(section);
}

Qt::ItemFlags QuestionGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void QuestionGridModel::storedValueChanged(int row, int column)
{
    // index() is invalid outside rowCount by columnCount, so a change outside the shown slice
    // emits nothing.
    const QModelIndex i = index(row, column);
    if (i.isValid())
        emit dataChanged(i, i);
}
