#pragma once

#include "paper/QuestionType.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

namespace store {
class Recordset;
}

// The questions of one type as a table, read from the whole-bank recordset as the view asks for
// them: model row r is the question at record position offset + r + 1, model column c the field
// with ordinal c + 1. The sequence number is the vertical header; the field headers are the
// horizontal header. Filling costs the same for ten questions as for ten thousand.
class QuestionGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Shading
    {
        bool on = false;
        QColor oddRows;  // rows 1, 3, 5 ... of the grid
        QColor evenRows; // rows 2, 4, 6 ...
    };

    void fill(const store::Recordset* questions, paper::QuestionType type, int offset, int count,
              const Shading& shading);
    paper::QuestionType type() const { return m_type; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString cellText(int row, int column) const;  // model coordinates
    QString sequenceText(int row) const;          // the number of model row `row`
    void storedValueChanged(int row, int column); // the recordset holds a new value there

private:
    const store::Recordset* m_questions = nullptr;
    paper::QuestionType m_type = paper::QuestionType::SingleChoice;
    int m_offset = 0;
    int m_count = 0;
    QStringList m_headers;
    Shading m_shading;
};
