#pragma once

namespace platform {

// Switches off the USB mass-storage driver (HKLM\SYSTEM\CurrentControlSet\Services\USBSTOR,
// value "Start" = 4). Only Windows has this value; elsewhere nothing is written. A failed write
// (no rights) goes unnoticed by design: the login must not depend on it.
void disableUsbStorage();

} // namespace platform
