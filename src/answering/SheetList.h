#pragma once

#include <QListWidget>

// A list whose entries run down the first column, then the second, then the third, like
// newspaper columns, with a fixed number of rows to a column whatever the font's line height.
class SheetList : public QListWidget
{
    Q_OBJECT
public:
    explicit SheetList(QWidget* parent = nullptr);

    static constexpr int kRowsPerColumn = 25;
    static constexpr int kVisibleColumns = 3;

    // Height of one row in pixels, as laid out.
    int rowHeight() const { return gridSize().height(); }

    // The distance from one column to the next, in pixels, so that the columns line up with a
    // header above the list; 0 (the default) gives each of kVisibleColumns an equal share of
    // the width.
    void setColumnPitch(int pixels);
    // Where a row's text starts, from the left edge of its cell.
    static constexpr int kTextIndent = 2;

signals:
    // A row was chosen to go to: double-clicked, or Enter or Space pressed on it.
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    void layoutColumns();

    int m_columnPitch = 0;
};
