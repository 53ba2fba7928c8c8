#pragma once

#include "server/ProgressEvent.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace server {

// Sends progress events from a worker thread of its own, so no window ever waits for the server:
// report() only queues. The worker keeps one connection and makes a new one when it is lost (at
// most every few seconds); an event it cannot send is dropped, and so is the oldest queued one
// when the queue is full.
class ProgressReporter
{
public:
    explicit ProgressReporter(QString connInfo);
    // Sends what is still queued within the server timeout, then stops the worker.
    ~ProgressReporter();
    ProgressReporter(const ProgressReporter&) = delete;
    ProgressReporter& operator=(const ProgressReporter&) = delete;

    void report(const ProgressEvent& event);

    int sent() const { return m_sent; }
    int dropped() const { return m_dropped; }

private:
    void run();

    const QString m_connInfo;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<ProgressEvent> m_queue;
    bool m_stopping = false;
    std::atomic<int> m_sent = 0;
    std::atomic<int> m_dropped = 0;
    std::thread m_worker;
};

} // namespace server
