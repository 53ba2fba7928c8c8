/*
 * Reads the room status on the poller's own thread. Each poll reuses the kept connection, or opens
 * a new one when there is none or it is closed. It reports either the room or the error text
 * through the single roomRead signal.
 */
#include "room/RoomPoller.h"

#include "server/PgConnection.h"

RoomPoller::RoomPoller(QString connInfo) : m_connInfo(std::move(connInfo)) {}

RoomPoller::~RoomPoller() = default;

void RoomPoller::poll()
{
    // One deadline is shared by the open and the read.
    const QDeadlineTimer deadline(server::PgConnection::kDefaultTimeoutMs);
    if (!m_connection || !m_connection->isOpen()) {
        auto opened = server::PgConnection::open(m_connInfo, deadline);
        if (!opened) {
            // Dropping the failed connection makes the next poll try to open afresh.
            m_connection.reset();
            emit roomRead({}, opened.error().text());
            return;
        }
        m_connection = std::move(*opened);
    }
    auto room = server::readRoom(*m_connection, deadline);
    if (!room) {
        emit roomRead({}, room.error().text());
        return;
    }
    emit roomRead(*room, QString());
}
