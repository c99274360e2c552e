/*
 * Writes two DWORD flags to the machine-wide registry, creating their key when it is missing, and
 * does so for one major version only.
 */
#include "service/device/TabletPcFlags.h"

#include <windows.h>

#include "service/device/Tablet.h"

namespace corv {

namespace {

constexpr DWORD kDeviceKind = 0x8C;
constexpr DWORD kIsTabletPC = 0x18C;

}  // namespace

int WriteTabletPCFlags(uint32_t version) {
  // Version 6.1 arrives with 0x0106 in its low word, and the mask leaves 6; major version 10
  // leaves 0x0A and writes nothing.
  if ((version & 0xFF) != 6) return 0;
  HKEY windows = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows", 0, KEY_SET_VALUE, &windows) != ERROR_SUCCESS)
    return 0;
  HKEY tabletPc = nullptr;
  if (RegCreateKeyExW(windows, L"Tablet PC", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &tabletPc, nullptr) !=
      ERROR_SUCCESS) {
    RegCloseKey(windows);
    return 0;
  }
  int result = 0;
  // The first failure ends the condition, so IsTabletPC is not attempted after DeviceKind failed.
  // Both keys are closed either way.
  if (RegSetValueExW(tabletPc, L"DeviceKind", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kDeviceKind),
                     sizeof kDeviceKind) != ERROR_SUCCESS ||
      RegSetValueExW(tabletPc, L"IsTabletPC", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kIsTabletPC),
                     sizeof kIsTabletPC) != ERROR_SUCCESS) {
    result = -1;
  }
  RegCloseKey(tabletPc);
  RegCloseKey(windows);
  return result;
}

void SetTabletPCFlags(CTablet& tablet) { WriteTabletPCFlags(GetVersion()); }

}  // namespace corv
