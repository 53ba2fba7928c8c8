#pragma once

#include <QDateTime>

namespace platform {

// The current date and time as the program sees it; tests use SettableClock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class SettableClock : public Clock
{
public:
    explicit SettableClock(QDateTime start = QDateTime(QDate(2026, 6, 1), QTime(9, 0, 0)))
        : m_now(std::move(start))
    {
    }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& t) { m_now = t; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

} // namespace platform
