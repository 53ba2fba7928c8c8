#pragma once

#include "server/RoomStatus.h"

#include <QThread>
#include <QTimer>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class RoomPoller;
class RoomTile;

// The proctor's window: the counts at the top, one tile per PC and candidate, refreshed every
// 2 s from the server (read on a worker thread), and 导出成绩, which writes the room sheet of
// `results collect` from the rows on the server.
class RoomWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RoomWindow(QString connInfo, QWidget* parent = nullptr);
    ~RoomWindow() override;

    static constexpr int kRefreshMs = 2000;

    // Writes the room sheet from the rows on the server (.xlsx or .csv by the extension); the
    // error's text when it cannot, else empty.
    QString exportTo(const QString& path);

signals:
    void pollRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onRoomRead(const QVector<server::RoomEntry>& room, const QString& problem);
    void onCmdExportClick();

private:
    // Places the tiles in as many columns as the window's width holds.
    void placeTiles();

    const QString m_connInfo;
    class QScrollArea* m_scroll = nullptr;
    int m_columns = 0;
    QLabel* m_counts = nullptr;
    QLabel* m_problem = nullptr;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_export = nullptr;
    QVector<RoomTile*> m_tiles;
    QThread m_thread;
    RoomPoller* m_poller = nullptr;
    QTimer m_refresh;
    bool m_polling = false;
};
