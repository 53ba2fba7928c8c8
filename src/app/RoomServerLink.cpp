/*
 * Connects SharedState to the room server when a server is set, and does nothing otherwise. The
 * constructor may first replace the bank synchronously and then starts a thread that drains
 * earlier outboxes. It installs the resultRecorded callback, which delivers each row and reports
 * progress, and starts a one-second sampler. m_lastKey and m_sinceSent throttle the sampled
 * reports. The destructor stops the sampler, destroys the reporter and waits for the drain thread,
 * in that order.
 */
#include "app/RoomServerLink.h"

#include "forms/Form.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "server/BankUpdate.h"
#include "server/ConnInfo.h"
#include "server/PgConnection.h"
#include "server/ProgressReporter.h"
#include "server/ResultDelivery.h"
#include "store/SharedState.h"

#include <cstdio>

namespace {

constexpr int kSampleEveryMs = 1000;
constexpr qint64 kReportEveryMs = 15000;

} // namespace

RoomServerLink::RoomServerLink(store::SharedState& state) : m_state(state)
{
    // A copy, so the thread and the callback work from the settings as they were when the link was
    // made.
    const store::Settings settings = state.settings;
    if (settings.server.isEmpty())
        return;
    if (!settings.adminFirst) {
        // This runs on the calling thread and blocks construction for up to the server timeout.
        const auto bank =
            server::BankUpdate::fromServer(state.bankPath(), settings.dbPassword, settings.server,
                                           QDeadlineTimer(server::PgConnection::kDefaultTimeoutMs));
        m_bankNotice = bank.message;
        if (!m_bankNotice.isEmpty())
            std::fprintf(stderr, "%s\n", m_bankNotice.toLocal8Bit().constData());
    }
    // The drain's result is dropped; rows it cannot send stay in their outboxes.
    m_drain.reset(QThread::create([settings] {
        (void)server::ResultDelivery::drain(
            settings.resultsDir, settings.dbPassword, settings.server,
            QDeadlineTimer(server::PgConnection::kDefaultTimeoutMs));
    }));
    m_drain->start();
    m_progress = std::make_unique<server::ProgressReporter>(settings.server);
    state.resultRecorded = [this, settings](const store::ResultRow& row,
                                            const store::SittingRecord& sitting) {
        // The results file holds the row: a failure here only leaves it for the next start or
        // `orlivane-bank results push`.
        (void)server::ResultDelivery::deliver(
            settings.resultsDir, settings.dbPassword, settings.server,
            server::ResultDelivery::resultOf(row, sitting),
            QDeadlineTimer(server::PgConnection::kDefaultTimeoutMs),
            m_state.sittingLock != nullptr);
        // The event takes its sitting id from the recorded sitting.
        if (auto event = server::ProgressEvent::of(m_state, true)) {
            event->sittingId = sitting.sittingId;
            m_progress->report(*event);
        }
    };
    QObject::connect(&m_sampler, &QTimer::timeout, [this] { sampleProgress(); });
    m_sampler.start(kSampleEveryMs);
}

RoomServerLink::~RoomServerLink()
{
    // The sampler is stopped first so that no report starts while the reporter is being destroyed.
    m_sampler.stop();
    m_progress.reset();
    if (m_drain)
        m_drain->wait();
}

void RoomServerLink::sampleProgress()
{
    const auto event = server::ProgressEvent::of(m_state);
    if (!event)
        return;
    // A new candidate, sitting or state is told at once; otherwise every 15 s.
    const QString key = event->studentNo + QLatin1Char('\t') + event->studentName +
                        QLatin1Char('\t') + event->sittingId + QLatin1Char('\t') +
                        server::ProgressEvent::stateKey(event->state);
    // The first event always goes out, since m_sinceSent is not yet valid. After that an unchanged
    // key sent 5 s ago is skipped and one sent 15 s ago is sent again, while a changed key is sent
    // at once.
    if (key == m_lastKey && m_sinceSent.isValid() && m_sinceSent.elapsed() < kReportEveryMs)
        return;
    m_lastKey = key;
    m_sinceSent.start();
    m_progress->report(*event);
}

void RoomServerLink::noteOnStartWindow(WindowRegistry& windows) const
{
    if (m_bankNotice.isEmpty())
        return;
    if (Form* start = windows.find(WindowNames::kStart))
        start->setWindowTitle(start->windowTitle() + QStringLiteral(" — ") + m_bankNotice);
}

QString RoomServerLink::checkSetting(const QString& connInfo)
{
    // An empty setting means no server, which is not an error.
    if (connInfo.isEmpty())
        return {};
    const auto checked = server::ConnInfo::check(connInfo);
    return checked ? QString() : QStringLiteral("考场服务器设置：") + checked.error().message;
}
