/*
 * Moves progress rows to the server off the caller's thread. report() appends to a bounded queue
 * under the mutex and wakes the worker. The worker takes one event at a time, opens a connection
 * when it has none, and inserts the event. The destructor marks the reporter as stopping and joins
 * the worker, which first empties the queue under one shared deadline.
 */
#include "server/ProgressReporter.h"

#include "server/PgConnection.h"

#include <QDeadlineTimer>
#include <memory>

namespace server {

namespace {

constexpr size_t kQueueLimit = 16;
// After a failed connection the events of this long are dropped without trying again.
constexpr int kRetryAfterMs = 5000;

} // namespace

// m_worker is declared last, so the mutex, queue and flags it uses are initialized before the
// thread starts.
ProgressReporter::ProgressReporter(QString connInfo)
    : m_connInfo(std::move(connInfo)), m_worker([this] { run(); })
{
}

ProgressReporter::~ProgressReporter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void ProgressReporter::report(const ProgressEvent& event)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        // With 16 events queued, the oldest is dropped and counted, so the newest always gets in.
        if (m_queue.size() >= kQueueLimit) {
            m_queue.pop_front();
            ++m_dropped;
        }
        m_queue.push_back(event);
    }
    m_wake.notify_one();
}

void ProgressReporter::run()
{
    std::unique_ptr<PgConnection> connection;
    QDeadlineTimer retryAt(0);
    // Once stopping, what is left must go within one server timeout altogether.
    std::optional<QDeadlineTimer> finalDeadline;
    for (;;) {
        ProgressEvent event;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // The wait ends with an empty queue only when stopping, so this is the worker's only
            // exit.
            if (m_queue.empty())
                return;
            // This is created once, on the first event taken while stopping, and reused for every
            // event after it.
            if (m_stopping && !finalDeadline)
                finalDeadline = QDeadlineTimer(PgConnection::kDefaultTimeoutMs);
            event = m_queue.front();
            m_queue.pop_front();
        }
        const QDeadlineTimer deadline =
            finalDeadline ? *finalDeadline : QDeadlineTimer(PgConnection::kDefaultTimeoutMs);
        if (!connection || !connection->isOpen()) {
            connection.reset();
            // Within 5 s of a failed open, or once the deadline has passed, the event counts as
            // dropped without a connection attempt.
            if (!retryAt.hasExpired() || deadline.hasExpired()) {
                ++m_dropped;
                continue;
            }
            auto opened = PgConnection::open(m_connInfo, deadline);
            if (!opened) {
                retryAt = QDeadlineTimer(kRetryAfterMs);
                ++m_dropped;
                continue;
            }
            connection = std::move(*opened);
        }
        // An empty sitting id is sent as NULL; a failed insert that leaves the connection closed
        // makes the next event reconnect.
        auto inserted = connection->exec(
            QStringLiteral("INSERT INTO orlivane.progress(sitting_id, host_name, student_no, "
                           "student_name, paper, answered, question_count, seconds_left, state) "
                           "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"),
            {event.sittingId.isEmpty() ? QVariant() : QVariant(event.sittingId), event.hostName,
             event.studentNo, event.studentName, event.paper, event.answered, event.questionCount,
             event.secondsLeft, ProgressEvent::stateKey(event.state)},
            deadline);
        if (inserted)
            ++m_sent;
        else
            ++m_dropped;
    }
}

} // namespace server
