/*
 * machineIpAddress() reduces Qt's interfaces to NetworkAdapter records and hands them to
 * ipAddressOf(), which applies the address rule to any list of adapters.
 */
#include "NetworkAddress.h"

#include <QNetworkInterface>

namespace platform {

QString ipAddressOf(const QList<NetworkAdapter>& adapters)
{
    QString address = QStringLiteral("0.0.0.0");
    for (const NetworkAdapter& adapter : adapters) {
        if (!adapter.enabled)
            continue;
        for (const QHostAddress& ip : adapter.addresses) {
            if (ip.protocol() == QAbstractSocket::IPv4Protocol) {
                address = ip.toString();
                // This break leaves only the address loop: it keeps the adapter's first IPv4
                // address and moves on to the next adapter.
                break;
            }
        }
    }
    return address;
}

QString machineIpAddress()
{
    QList<NetworkAdapter> adapters;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        NetworkAdapter adapter;
        adapter.enabled = (flags & QNetworkInterface::IsUp) &&
                          (flags & QNetworkInterface::IsRunning) &&
                          !(flags & QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            adapter.addresses << entry.ip();
        adapters << adapter;
    }
    return ipAddressOf(adapters);
}

} // namespace platform
