/*
 * Builds the proctor's window and drives its refresh. A timer emits pollRequested, which reaches
 * the RoomPoller living on m_thread by a queued connection. The answer comes back to onRoomRead on
 * the GUI thread, which clears m_polling so that a later tick may ask again. Tiles are created
 * once and reused, and placeTiles lays them out whenever new tiles appear or the viewport width
 * changes the column count. Export opens its own connection on the GUI thread and writes the
 * collected results to the chosen file.
 */
#include "room/RoomWindow.h"

#include "ServerResults.h"
#include "room/RoomPoller.h"
#include "room/RoomTile.h"
#include "server/PgConnection.h"
#include "store/StoreError.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

RoomWindow::RoomWindow(QString connInfo, QWidget* parent)
    : QWidget(parent), m_connInfo(std::move(connInfo))
{
    setWindowTitle(QStringLiteral("考场监考"));
    setObjectName(QStringLiteral("Frm_Room"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("LblCounts"));
    top->addWidget(m_counts, 1);
    m_export = new QPushButton(QStringLiteral("导出成绩(&E)"), this);
    m_export->setObjectName(QStringLiteral("CmdExport"));
    top->addWidget(m_export);
    layout->addLayout(top);
    m_problem = new QLabel(this);
    m_problem->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_problem->hide();
    layout->addWidget(m_problem);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    auto* tiles = new QWidget(m_scroll);
    m_grid = new QGridLayout(tiles);
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_scroll->setWidget(tiles);
    layout->addWidget(m_scroll, 1);
    connect(m_export, &QPushButton::clicked, this, &RoomWindow::onCmdExportClick);

    // The poller has no parent so that it can move to the thread. It is deleted through
    // deleteLater when the thread finishes, which the destructor brings about.
    m_poller = new RoomPoller(m_connInfo);
    m_poller->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_poller, &QObject::deleteLater);
    connect(this, &RoomWindow::pollRequested, m_poller, &RoomPoller::poll);
    connect(m_poller, &RoomPoller::roomRead, this, &RoomWindow::onRoomRead);
    m_thread.start();
    // A refresh waits for the one before it: a slow server is never asked twice at once.
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        if (m_polling)
            return;
        m_polling = true;
        emit pollRequested();
    });
    m_refresh.start(kRefreshMs);
    // The first poll is asked for at once instead of after 2 s. The flag is set first, so a tick
    // arriving meanwhile adds no second request.
    m_polling = true;
    emit pollRequested();
    // Shows zero counts and hides the problem line before the first answer arrives.
    onRoomRead({}, QString());
}

RoomWindow::~RoomWindow()
{
    // The timer is stopped first so no new request is queued. Then wait blocks until any poll
    // under way returns and the thread has ended.
    m_refresh.stop();
    m_thread.quit();
    m_thread.wait();
}

void RoomWindow::onRoomRead(const QVector<server::RoomEntry>& room, const QString& problem)
{
    // The flag is cleared on every answer, problem or not, so the next tick polls again.
    m_polling = false;
    m_problem->setVisible(!problem.isEmpty());
    m_problem->setText(QStringLiteral("无法读取考场情况：") + problem);
    if (!problem.isEmpty())
        return; // the tiles keep the last room read
    // Each entry's state, as an integer, indexes this array. The label reads indexes 0 to 3 as
    // logged in, answering, submitted and silent.
    int counts[4] = {0, 0, 0, 0};
    for (const server::RoomEntry& e : room)
        ++counts[static_cast<int>(e.state())];
    m_counts->setText(QStringLiteral("考生 %1 人　已登录 %2　答题中 %3　已交卷 %4　失去联系 %5")
                          .arg(room.size())
                          .arg(counts[0])
                          .arg(counts[1])
                          .arg(counts[2])
                          .arg(counts[3]));
    m_counts->setAccessibleName(m_counts->text());
    // The tiles are kept and reused, so the keyboard focus stays where the proctor left it.
    while (m_tiles.size() < room.size()) {
        auto* tile = new RoomTile;
        tile->setObjectName(QStringLiteral("Tile_%1").arg(m_tiles.size()));
        m_tiles << tile;
        // Resetting the column count forces placeTiles to lay out every tile again, the new ones
        // included, even when the width has not changed.
        m_columns = 0; // placed below
    }
    placeTiles();
    // Tile i shows entry i. With 30 tiles and 25 entries, tiles 25 to 29 are hidden and keep their
    // old text.
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->setVisible(i < room.size());
        if (i < room.size())
            m_tiles[i]->showEntry(room[i]);
    }
}

void RoomWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void RoomWindow::placeTiles()
{
    // Example: if the spacing is 6, step is 138. A 700-pixel viewport with margins of 9 on each
    // side leaves 682, giving 4 columns. A zero or negative width still gives one column.
    const int step = RoomTile::kWidth + m_grid->horizontalSpacing();
    const int width = m_scroll->viewport()->width() - m_grid->contentsMargins().left() -
                      m_grid->contentsMargins().right();
    const int columns = std::max(1, width / std::max(1, step));
    // When the column count is unchanged, the tiles stay where they are.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], int(i) / columns, int(i) % columns);
}

void RoomWindow::onCmdExportClick()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("导出成绩"), QStringLiteral("考场成绩.xlsx"),
        QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
    // A cancelled dialog returns an empty path, and then nothing is written.
    if (path.isEmpty())
        return;
    if (const QString problem = exportTo(path); !problem.isEmpty())
        QMessageBox::critical(this, QStringLiteral("导出成绩"), problem);
    else
        QMessageBox::information(this, QStringLiteral("导出成绩"),
                                 QStringLiteral("成绩已写入“%1”。").arg(path));
}

QString RoomWindow::exportTo(const QString& path)
{
    // The open and the collection each get their own 30-second deadline.
    constexpr int kTimeoutMs = 30000;
    try {
        auto connection = server::PgConnection::open(m_connInfo, QDeadlineTimer(kTimeoutMs));
        // A failed open is turned into a StoreError, so it leaves through the same catch as any
        // StoreError thrown by collect or write.
        if (!connection)
            throw store::StoreError(connection.error());
        const auto collected = ServerResults::collect(**connection, QDeadlineTimer(kTimeoutMs));
        ResultsCollect::write(collected, path);
        return {};
    } catch (const store::StoreError& e) {
        return e.error().text();
    }
}
