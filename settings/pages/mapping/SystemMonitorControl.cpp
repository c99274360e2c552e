/*
 * Reads and changes monitor settings through the Windows monitor configuration functions, and
 * switches display modes. LoadPhysicalMonitors turns a screen rectangle into physical monitor
 * handles, which are kept until the next load or release. The getters, setters and factory reset
 * act on the first handle and return false when there is none. ChangeDisplayMode stands apart: it
 * addresses a display by device name and needs no loaded handle.
 */
#include <windows.h>
#include <highlevelmonitorconfigurationapi.h>
#include <physicalmonitorenumerationapi.h>

#include <utility>
#include <vector>

#include "settings/pages/mapping/MonitorControl.h"

// The low-level VCP call of dxva2, which the headers do not declare.
extern "C" BOOL WINAPI SetVCPFeature(HANDLE hMonitor, BYTE bVCPCode, DWORD dwNewValue);

namespace corv {

namespace {

// Gives the system's message for an error code, or a text such as "error 12345" when the system
// has none.
std::wstring SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring result;
  if (length && text) result.assign(text, length);
  if (text) LocalFree(text);
  // System messages end in a line break, so "Access is denied." would otherwise carry it into the
  // text shown.
  while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' '))
    result.pop_back();
  if (result.empty()) result = L"error " + std::to_wstring(error);
  return result;
}

}  // namespace

bool SystemMonitorControl::LoadPhysicalMonitors(const RECT& rect) {
  // The old handles go first, so after a failed load no handle of the former monitor is left in
  // use and loadError_ holds the reason.
  ReleasePhysicalMonitors();
  loadError_.clear();
  // A rectangle that touches no monitor selects the primary one.
  HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY);
  DWORD count = 0;
  if (!GetNumberOfPhysicalMonitorsFromHMONITOR(monitor, &count) || count == 0) {
    loadError_ = SystemText(GetLastError());
    return false;
  }
  std::vector<PHYSICAL_MONITOR> monitors(count);
  if (!GetPhysicalMonitorsFromHMONITOR(monitor, count, monitors.data())) {
    loadError_ = SystemText(GetLastError());
    return false;
  }
  // The list is taken over only once it is filled, so ReleasePhysicalMonitors does not pass
  // unfilled entries to Windows.
  monitors_ = std::move(monitors);
  return true;
}

void SystemMonitorControl::ReleasePhysicalMonitors() {
  if (monitors_.empty()) return;
  DestroyPhysicalMonitors(static_cast<DWORD>(monitors_.size()), monitors_.data());
  monitors_.clear();
}

// One display can stand for several physical monitors, for example when the picture is duplicated;
// only the first is controlled.
HANDLE SystemMonitorControl::First() const { return monitors_.empty() ? nullptr : monitors_[0].hPhysicalMonitor; }

bool SystemMonitorControl::GetColorTemperature(uint32_t& temperature) {
  MC_COLOR_TEMPERATURE value{};
  if (!First() || !GetMonitorColorTemperature(First(), &value)) return false;
  // This is the enumeration's number and not a value in kelvin: 6500 K, for example, is 3. On
  // failure the caller's variable is left untouched.
  temperature = static_cast<uint32_t>(value);
  return true;
}

// gainType is passed on as the Windows enumeration: 0 for red, 1 for green, 2 for blue.
bool SystemMonitorControl::GetGain(uint32_t gainType, MonitorRange& r) {
  DWORD minimum = 0, current = 0, maximum = 0;
  if (!First() ||
      !GetMonitorRedGreenOrBlueGain(First(), static_cast<MC_GAIN_TYPE>(gainType), &minimum, &current, &maximum))
    return false;
  r = {minimum, current, maximum};
  return true;
}

bool SystemMonitorControl::GetBrightness(MonitorRange& r) {
  DWORD minimum = 0, current = 0, maximum = 0;
  if (!First() || !GetMonitorBrightness(First(), &minimum, &current, &maximum)) return false;
  r = {minimum, current, maximum};
  return true;
}

bool SystemMonitorControl::GetContrast(MonitorRange& r) {
  DWORD minimum = 0, current = 0, maximum = 0;
  if (!First() || !GetMonitorContrast(First(), &minimum, &current, &maximum)) return false;
  r = {minimum, current, maximum};
  return true;
}

bool SystemMonitorControl::SetVcpFeature(uint8_t code, uint32_t value) {
  return First() && SetVCPFeature(First(), code, value);
}

bool SystemMonitorControl::SetBrightness(uint32_t value) { return First() && SetMonitorBrightness(First(), value); }

bool SystemMonitorControl::SetContrast(uint32_t value) { return First() && SetMonitorContrast(First(), value); }

bool SystemMonitorControl::RestoreFactoryDefaults() { return First() && RestoreMonitorFactoryDefaults(First()); }

LONG SystemMonitorControl::ChangeDisplayMode(const std::wstring& deviceName, DEVMODEW& mode) {
  // CDS_RESET applies the mode even when it equals the current one. Without the registry flag the
  // change is not saved as the user's setting. The result is a DISP_CHANGE code, where 0 means
  // success.
  return ChangeDisplaySettingsExW(deviceName.c_str(), &mode, nullptr, CDS_RESET, nullptr);
}

}  // namespace corv
