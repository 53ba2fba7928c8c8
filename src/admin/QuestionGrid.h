#pragma once

#include <QTableView>

class QuestionGridModel;

// The editor's grid: a table view over the questions of one type, addressed as the editor sees
// it. Row 0 (the headers) and column 0 (the sequence numbers) are fixed and never become the
// current cell; data cells are rows 1.. and columns 1... A click on the fixed column selects whole
// rows, a drag selects any rectangle. The events the editor acts on are reported after the view
// has moved its current cell and selection.
class QuestionGrid : public QTableView
{
    Q_OBJECT
public:
    explicit QuestionGrid(QWidget* parent = nullptr);

    QuestionGridModel* questions() const { return m_model; }

    int rows() const; // the header row included
    int cols() const; // the number column included
    // Text of any cell, headers included ("序号" at 0, 0).
    QString text(int row, int col) const;

    // The current cell, which moves with a click, the keyboard or the end of a drag; 0, 0 when
    // the grid has no data cell.
    int currentRow() const;
    int currentCol() const;
    void setCurrentCell(int row, int col);
    // Selects the rectangle from one cell to another; the second becomes current.
    void selectCells(int row, int col, int endRow, int endCol);
    void selectWholeRow(int row);
    // The block of rows when the selection is one rectangle of whole rows.
    bool wholeRowSelection(int* top, int* bottom) const;
    void setTopRow(int row);
    // Geometry of a data cell within the grid widget, in pixels.
    QRect cellRect(int row, int col) const;

    // Sets the widths of all grid columns, the number column first.
    void setColumnWidthsTwips(const QVector<int>& twips);
    // The width the columns share, in twips.
    int widthTwips() const;
    // The keyboard modifiers of the last mouse press on the cells or the numbers.
    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }

signals:
    void mousePressed();
    void mouseReleased();
    void characterTyped(const QString& text);
    void enterPressed();
    void cellDoubleClicked();
    void movedByKeyboard(); // the current cell moved by a key

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyboardSearch(const QString&) override {}

private:
    QModelIndex modelIndex(int row, int col) const;

    QuestionGridModel* m_model;
    Qt::KeyboardModifiers m_pressModifiers;
};
