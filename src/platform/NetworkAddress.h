#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

namespace platform {

// What the address rule needs to know of one network adapter.
struct NetworkAdapter
{
    bool enabled = false; // up, running and not the loopback
    QList<QHostAddress> addresses;
};

// The first IPv4 address of the last enabled adapter that has one, or "0.0.0.0" when there is
// none.
QString ipAddressOf(const QList<NetworkAdapter>& adapters);

// The address of this machine by that rule, over its adapters in the system's order.
QString machineIpAddress();

} // namespace platform
