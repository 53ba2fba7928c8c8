/*
 * On Windows, sets the USB mass-storage service's registry start value to 4; on other systems the
 * function does nothing.
 */
#include "UsbStorage.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

void disableUsbStorage()
{
#ifdef Q_OS_WIN
    HKEY key = nullptr;
    // The key is opened only for setting values; if opening fails, nothing is written or reported.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\USBSTOR", 0,
                      KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        const DWORD value = 4;
        RegSetValueExW(key, L"Start", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
        RegCloseKey(key);
    }
#endif
}

} // namespace platform
