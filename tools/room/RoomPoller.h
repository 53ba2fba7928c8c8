#pragma once

#include "server/RoomStatus.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <memory>

namespace server {
class PgConnection;
}

// Reads the room from the server on a thread of its own (moved there by the window), so a slow
// or lost server never freezes the proctor's window; keeps one connection and makes a new one
// when it is lost.
class RoomPoller : public QObject
{
    Q_OBJECT

public:
    explicit RoomPoller(QString connInfo);
    ~RoomPoller() override;

public slots:
    void poll();

signals:
    // The room, or the reason it could not be read (the room then is empty).
    void roomRead(const QVector<server::RoomEntry>& room, const QString& problem);

private:
    const QString m_connInfo;
    std::unique_ptr<server::PgConnection> m_connection;
};
