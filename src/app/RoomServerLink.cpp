#include "app/RoomServerLink.h"

#include "server/ConnInfo.h"
#include "server/PgConnection.h"
#include "server/ResultDelivery.h"
#include "store/SharedState.h"

RoomServerLink::RoomServerLink(store::SharedState& state)
{
    const store::Settings settings = state.settings;
    if (settings.server.isEmpty())
        return;
    m_drain.reset(QThread::create([settings] {
        (void)server::ResultDelivery::drain(
            settings.resultsDir, settings.dbPassword, settings.server,
            QDeadlineTimer(server::PgConnection::kDefaultTimeoutMs));
    }));
    m_drain->start();
    state.resultRecorded = [settings](const store::ResultRow& row, const QString& sittingId) {
        // The results file holds the row: a failure here only leaves it for the next start or
        // `orlivane-bank results push`.
        (void)server::ResultDelivery::deliver(
            settings.resultsDir, settings.dbPassword, settings.server,
            {row, sittingId, server::ResultDelivery::hostName()},
            QDeadlineTimer(server::PgConnection::kDefaultTimeoutMs));
    };
}

RoomServerLink::~RoomServerLink()
{
    if (m_drain)
        m_drain->wait();
}

QString RoomServerLink::checkSetting(const QString& connInfo)
{
    if (connInfo.isEmpty())
        return {};
    const auto checked = server::ConnInfo::check(connInfo);
    return checked ? QString() : QStringLiteral("考场服务器设置：") + checked.error().message;
}
