#pragma once

#include <QString>
#include <QThread>
#include <memory>

namespace store {
struct SharedState;
}

// The program's tie to the room server, made only when a server is set (no libpq connection is
// attempted otherwise): at start the rows earlier runs on this PC left in their outboxes are sent
// on a worker thread, and each row recorded from then on goes to the server through the outbox
// (the candidate waits at most the server timeout for it).
class RoomServerLink
{
public:
    explicit RoomServerLink(store::SharedState& state);
    ~RoomServerLink(); // waits for the start's sending to end (bounded by its timeouts)
    RoomServerLink(const RoomServerLink&) = delete;
    RoomServerLink& operator=(const RoomServerLink&) = delete;

    // An error message for a server setting that cannot be used, else empty.
    static QString checkSetting(const QString& connInfo);

private:
    std::unique_ptr<QThread> m_drain;
};
