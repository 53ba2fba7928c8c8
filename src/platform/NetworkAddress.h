#pragma once

#include <QString>

namespace platform {

// The first IPv4 address of the last network adapter that is up, running and not loopback,
// or "0.0.0.0" when there is none.
QString machineIpAddress();

} // namespace platform
