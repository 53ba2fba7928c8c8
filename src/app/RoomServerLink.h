#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <QTimer>
#include <memory>

namespace store {
struct SharedState;
}
namespace server {
class ProgressReporter;
}
class WindowRegistry;

// The program's tie to the room server, made only when a server is set (no libpq connection is
// attempted otherwise): at start the rows earlier runs on this PC left in their outboxes are sent
// on a worker thread and, unless the program starts for the administration, the bank is replaced
// by the newest one published on the server (before the configuration is loaded); each row recorded
// from then on goes to the server through the outbox (the candidate waits at most the server
// timeout for it); and in exam mode the candidate's progress is reported on login, when the clock
// starts, every 15 s and at submission.
class RoomServerLink
{
public:
    explicit RoomServerLink(store::SharedState& state);
    // Waits for the start's sending and the last progress events (bounded by their timeouts).
    ~RoomServerLink();
    RoomServerLink(const RoomServerLink&) = delete;
    RoomServerLink& operator=(const RoomServerLink&) = delete;

    // Says on the start window what became of the bank at start (replaced by the newest
    // published one, or kept because the server could not be reached).
    void noteOnStartWindow(WindowRegistry& windows) const;

    // An error message for a server setting that cannot be used, else empty.
    static QString checkSetting(const QString& connInfo);

private:
    void sampleProgress();

    store::SharedState& m_state;
    std::unique_ptr<QThread> m_drain;
    std::unique_ptr<server::ProgressReporter> m_progress;
    QTimer m_sampler;
    QString m_bankNotice;
    QString m_lastKey;         // sitting, candidate and state of the last event sent
    QElapsedTimer m_sinceSent; // monotonic: a clock set back cannot stop the reports
};
