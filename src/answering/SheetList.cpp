#include "SheetList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

const QString kInkSample = QStringLiteral("答国Ag");

// Draws each row in its grid cell with the glyphs centred on their ink rather than on the font's
// line height: a CJK font's line is taller than its characters, and the rows are only as high as
// the characters. Antialiased edges may reach one pixel line into the rows above and below, so the
// text is clipped to its column only, with that line to spare.
class RowDelegate : public QStyledItemDelegate
{
public:
    explicit RowDelegate(SheetList* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return m_list->gridSize();
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        const QFontMetrics fm(opt.font);
        const QRect ink = fm.tightBoundingRect(kInkSample);
        const int baseline = opt.rect.top() + (opt.rect.height() - ink.height()) / 2 - ink.top();
        painter->save();
        painter->setClipRect(opt.rect.adjusted(0, -1, 0, 1));
        painter->setFont(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        // A row's own colour (right or wrong in practice mode) wins over the list's.
        const QVariant rowInk = index.data(Qt::ForegroundRole);
        painter->setPen(rowInk.canConvert<QBrush>() && !selected
                            ? rowInk.value<QBrush>().color()
                            : opt.palette.color(QPalette::Normal, selected
                                                                      ? QPalette::HighlightedText
                                                                      : QPalette::Text));
        painter->drawText(QPoint(opt.rect.left() + SheetList::kTextIndent, baseline), text);
        painter->restore();
    }

private:
    SheetList* m_list;
};

} // namespace

SheetList::SheetList(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new RowDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit rowChosen(row(item)); });
}

void SheetList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool choose = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (choose && !(event->modifiers() & ~Qt::KeypadModifier) && currentRow() >= 0) {
        emit rowChosen(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void SheetList::setColumnPitch(int pixels)
{
    m_columnPitch = qMax(0, pixels);
    layoutColumns();
}

void SheetList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    layoutColumns();
}

void SheetList::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QListWidget::rowsInserted(parent, start, end);
    layoutColumns();
}

void SheetList::layoutColumns()
{
    // More rows than the visible columns hold scroll sideways; the scroll bar then takes its
    // height from the rows, so it is decided before the row height.
    const QRect area = contentsRect();
    const int pitch = m_columnPitch > 0 ? m_columnPitch : area.width() / kVisibleColumns;
    const int columns = qMax(1, area.width() / qMax(1, pitch));
    const bool scrolls = count() > kRowsPerColumn * columns;
    const Qt::ScrollBarPolicy policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);

    const int available =
        area.height() - (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    // A column wraps once a row would reach the viewport's last pixel line, so the rows need
    // one pixel more than their own height. What is left over below is kept out of the
    // viewport, so that no further row fits into a column.
    const int row = qMax(1, (available - 1) / kRowsPerColumn);
    const int spare = qMax(0, available - 1 - row * kRowsPerColumn);
    if (viewportMargins().bottom() != spare)
        setViewportMargins(0, 0, 0, spare);
    const QSize grid(qMax(1, pitch), row);
    if (gridSize() != grid)
        setGridSize(grid);
}
