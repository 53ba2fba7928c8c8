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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    void layoutColumns();
};
