/*
 * Presents QuestionGridModel through a QTableView in the editor's coordinates, where row 0 and
 * column 0 are the fixed headers, so grid cell (r, c) is model index (r - 1, c - 1). The view
 * never edits: printable keys and input-method text go out as characterTyped, Enter as
 * enterPressed, and other keys move the current cell and then emit movedByKeyboard. Mouse presses
 * and releases on the cells and on the number column are reported after the view has moved its
 * selection, with the press modifiers stored first. Column widths arrive in twips and are turned
 * into pixels here.
 */
#include "QuestionGrid.h"

#include "QuestionGridModel.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace {

// Shows "序号" on the corner cell above the number column.
class CornerCaption : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true skips the button's own painting, so this caption, background and right
        // and bottom lines are all the corner shows.
        if (event->type() == QEvent::Paint) {
            auto* corner = static_cast<QWidget*>(watched);
            QPainter painter(corner);
            painter.fillRect(corner->rect(), corner->palette().button());
            painter.setPen(corner->palette().mid().color());
            painter.drawLine(corner->rect().topRight(), corner->rect().bottomRight());
            painter.drawLine(corner->rect().bottomLeft(), corner->rect().bottomRight());
            painter.setPen(corner->palette().buttonText().color());
            painter.drawText(corner->rect(), Qt::AlignCenter, QStringLiteral("序号"));
            return true;
        }
        return false;
    }
};

} // namespace

QuestionGrid::QuestionGrid(QWidget* parent)
    : QTableView(parent), m_model(new QuestionGridModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // With no edit triggers the view never opens its own editor; typing is only reported, so the
    // owner decides what editing does.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Without this attribute the view would not receive inputMethodEvent, and composed text would
    // be lost.
    setAttribute(Qt::WA_InputMethodEnabled);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The selection stays highlighted when the grid has no focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);

    // Rows keep one height, so ten thousand of them cost nothing to lay out.
    const int rowHeight = fontMetrics().height() + 8;
    // Example: a font 16 pixels high gives rows of 24 pixels; Fixed mode stops the user or the
    // contents from changing it.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setHighlightSections(false);

    // The corner is found as a child button; when none exists the corner keeps its default look.
    // The filter is parented to the corner and goes with it.
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->installEventFilter(new CornerCaption(corner));
        corner->setAccessibleName(QStringLiteral("序号"));
    }
    // Clicks on the number column land on the header, not on this view's mouse handlers, so the
    // header viewport is filtered to see them.
    verticalHeader()->viewport()->installEventFilter(this);
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this] { emit mousePressed(); });
}

int QuestionGrid::rows() const
{
    // Example: a model with 10 questions gives 11 rows, data rows 1 to 10.
    return m_model->rowCount() + 1;
}

int QuestionGrid::cols() const
{
    return m_model->columnCount() + 1;
}

QString QuestionGrid::text(int row, int col) const
{
    if (row == 0)
        return col == 0 ? QStringLiteral("序号")
                        : m_model->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    if (col == 0)
        return m_model->sequenceText(row - 1);
    return m_model->cellText(row - 1, col - 1);
}

QModelIndex QuestionGrid::modelIndex(int row, int col) const
{
    // Row 0 or column 0 becomes model row or column -1, an invalid index, which every caller below
    // treats as nothing to do.
    return m_model->index(row - 1, col - 1);
}

int QuestionGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int QuestionGrid::currentCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void QuestionGrid::setCurrentCell(int row, int col)
{
    const QModelIndex i = modelIndex(row, col);
    if (i.isValid())
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

void QuestionGrid::selectCells(int row, int col, int endRow, int endCol)
{
    const QModelIndex from = modelIndex(row, col);
    const QModelIndex to = modelIndex(endRow, endCol);
    if (!from.isValid() || !to.isValid())
        return;
    // NoUpdate moves the current cell without touching the selection; the following select then
    // replaces the whole selection with the rectangle.
    selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

void QuestionGrid::selectWholeRow(int row)
{
    // The current cell stays at the row's first data column, as a click on the number does.
    const QModelIndex first = modelIndex(row, 1);
    const QModelIndex last = modelIndex(row, cols() - 1);
    if (!first.isValid() || !last.isValid())
        return;
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

bool QuestionGrid::wholeRowSelection(int* top, int* bottom) const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() != 1)
        return false;
    const QItemSelectionRange& range = selection.first();
    // Only a single range spanning model columns 0 to the last counts; a partial rectangle or
    // several ranges give false and leave top and bottom unset.
    if (range.left() != 0 || range.right() != m_model->columnCount() - 1)
        return false;
    *top = range.top() + 1;
    *bottom = range.bottom() + 1;
    return true;
}

void QuestionGrid::setTopRow(int row)
{
    // Keeping the current column, or 0 when there is none, lets the scroll change rows without
    // jumping to another column; a row out of range is ignored.
    const QModelIndex i = m_model->index(row - 1, std::max(0, currentIndex().column()));
    if (i.isValid())
        scrollTo(i, QAbstractItemView::PositionAtTop);
}

QRect QuestionGrid::cellRect(int row, int col) const
{
    const QRect r = visualRect(modelIndex(row, col));
    // visualRect is in viewport coordinates; adding the viewport's offset accounts for the headers
    // and frame.
    return r.translated(viewport()->geometry().topLeft());
}

void QuestionGrid::setColumnWidthsTwips(const QVector<int>& twips)
{
    // Cumulative rounding keeps the sum of the pixel widths equal to the rounded total.
    int sumTwips = 0;
    int previous = 0;
    for (int c = 0; c < twips.size(); ++c) {
        sumTwips += twips[c];
        const int edge = platform::twipsToPixels(sumTwips, this);
        // Each width is the difference of rounded cumulative edges, so rounding errors do not add
        // up across columns; the minimum of one pixel can add a pixel to the total. Entry 0 sizes
        // the number column.
        const int width = std::max(1, edge - previous);
        previous = edge;
        if (c == 0)
            verticalHeader()->setFixedWidth(width);
        else
            setColumnWidth(c - 1, width);
    }
}

int QuestionGrid::widthTwips() const
{
    // The vertical scroll bar is always on, so its width is taken off. Example: 800 pixels at 96
    // dpi give 800 * 1440 / 96 = 12000 twips.
    const int px = contentsRect().width() - verticalScrollBar()->sizeHint().width();
    return int(std::lround(px * 1440.0 / logicalDpiX()));
}

void QuestionGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter never reaches the view, so the current cell stays put.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    const QString text = event->text();
    const bool command =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift is allowed, so capitals and symbols count as typed characters too.
    if (!command && !text.isEmpty() && text.at(0).isPrint()) {
        emit characterTyped(text);
        return;
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    // Nothing is emitted when the key left the cell unchanged, such as an arrow at the grid's
    // edge.
    if (currentIndex() != before && currentIndex().isValid())
        emit movedByKeyboard();
}

void QuestionGrid::inputMethodEvent(QInputMethodEvent* event)
{
    // Text composed with an input method counts as typed characters.
    if (!event->commitString().isEmpty()) {
        // Only committed text is taken; pre-edit composition goes to the base class.
        emit characterTyped(event->commitString());
        event->accept();
        return;
    }
    QTableView::inputMethodEvent(event);
}

void QuestionGrid::mousePressEvent(QMouseEvent* event)
{
    // Stored before the base class runs and before the signal, so a slot on mousePressed reads
    // this press's modifiers.
    m_pressModifiers = event->modifiers();
    QTableView::mousePressEvent(event);
    emit mousePressed();
}

void QuestionGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    emit mouseReleased();
}

void QuestionGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A double-click on the empty area past the last row or column is not reported.
    if (indexAt(event->position().toPoint()).isValid())
        emit cellDoubleClicked();
}

bool QuestionGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A drag over the number column has moved the selection row by row already, so the release
    // can be reported as it arrives.
    if (watched == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease)
        emit mouseReleased();
    // The press on the numbers is reported by the header after this filter has seen it.
    if (watched == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonPress)
        m_pressModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    // The event is not consumed, so the header still handles it.
    return QTableView::eventFilter(watched, event);
}
