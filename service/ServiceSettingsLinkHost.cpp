/*
 * Gives the settings link its access to the tablets, the fine-mode rectangles and the settings
 * window. The host finds a tablet by index or handle and binds its single m_View to it, so the
 * pointer it returns stands for the tablet asked for last, and an earlier pointer changes its
 * tablet with the next lookup. The view forwards to the tablet's members and to the free functions
 * of the service. Its pen, work-area, screen-map and calibration defaults are worked out on a copy
 * of the settings, so asking for them does not alter the tablet.
 */
#include "service/ServiceSettingsLinkHost.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "service/MonitorTables.h"
#include "service/ServiceGlobals.h"
#include "service/SettingsApplication.h"
#include "service/SettingsStore.h"
#include "service/Tablet.h"
#include "service/TabletList.h"
#include "service/UsbConnection.h"
#include "service/core/FineModeRect.h"
#include "shared/core/ServiceMessages.h"

namespace corv {

uint64_t CTabletLinkView::Handle() const { return m_Tablet->m_Handle; }
// These accessors return references to the tablet's own objects, so a write through them changes
// the tablet at once. The profile lock is only handed out here; the caller has to take it.
DeviceDescription& CTabletLinkView::Device() { return m_Tablet->m_Device; }
TabletSettings& CTabletLinkView::Settings() { return m_Tablet->m_Settings; }
ProfileList& CTabletLinkView::Profiles() { return m_Tablet->m_Profiles; }
std::mutex& CTabletLinkView::ProfileLock() { return m_Tablet->m_ProfileLock; }

// Passes false for save, so storing is left to SaveSettings.
void CTabletLinkView::UpdateScreenMap() { corv::UpdateScreenMap(*m_Tablet, false); }

// The pen state does not record capture taps yet: a capture begun here ends
// with no points.
void CTabletLinkView::BeginWorkAreaCapture() {}

void CTabletLinkView::EndWorkAreaCapture(wire::TabletPoint& first, wire::TabletPoint& second) {
  first = {};
  second = {};
}

void CTabletLinkView::WriteOutputReport(const uint8_t* bytes, size_t length) {
  // Without a connection the report is dropped and the caller is not told.
  if (m_Tablet->m_Connection != nullptr) corv::WriteOutputReport(*m_Tablet->m_Connection, bytes, length);
}

void CTabletLinkView::SaveSettings() { SaveTabletSettings(*m_Tablet); }

bool CTabletLinkView::ReloadSettings() {
  LoadUserConfig();
  LoadTabletSettings(*m_Tablet);
  // A tablet whose settings could not be read kept the ones in use.
  return m_Tablet->m_SettingsLoaded;
}

bool CTabletLinkView::RestoreDefaultPenInfo(wire::PenInfoRecord& record) {
  TabletSettings defaults = m_Tablet->m_Settings;
  // The corv:: prefix is needed: inside the class, the plain name would find this method instead
  // of the free function. On failure the record is left untouched.
  if (!corv::RestoreDefaultPenInfo(m_Tablet->m_Device, defaults)) return false;
  record = {};
  record.PressureLeft = defaults.PressureLeft;
  record.PressureMiddleX = defaults.PressureMiddleX;
  record.PressureMiddleY = defaults.PressureMiddleY;
  record.PressureRight = defaults.PressureRight;
  return true;
}

bool CTabletLinkView::RestoreDefaultWorkArea(wire::WorkAreaRecord& record) {
  TabletSettings defaults = m_Tablet->m_Settings;
  if (!corv::RestoreDefaultWorkArea(m_Tablet->m_Device, defaults)) return false;
  // Zeroed first, so that a field not set below goes out as zero rather than with the caller's old
  // contents.
  record = {};
  record.left = defaults.WorkLeft;
  record.top = defaults.WorkTop;
  record.right = defaults.WorkRight;
  record.bottom = defaults.WorkBottom;
  record.WorkOrientation = defaults.WorkOrientation;
  record.TabletWorkMode = static_cast<uint8_t>(defaults.TabletWorkMode);
  record.WindowsInk = static_cast<uint8_t>(defaults.WindowsInk);
  record.MouseRate = defaults.MouseRate;
  return true;
}

bool CTabletLinkView::RestoreDefaultScreenMap(wire::ScreenMapRecord& record) {
  TabletSettings defaults = m_Tablet->m_Settings;
  if (!corv::RestoreDefaultScreenMap(m_Tablet->m_Device, defaults)) return false;
  record = {};
  record.ScreenId = defaults.m_MonitorId;
  record.left = defaults.m_MonitorLeft;
  record.top = defaults.m_MonitorTop;
  record.right = defaults.m_MonitorRight;
  record.bottom = defaults.m_MonitorBottom;
  // The monitor number and name come from the device description, while the rectangle and id come
  // from the restored copy.
  record.TabletMonitorNumber = m_Tablet->m_Device.TabletMonitorNumber;
  // Copies one char16_t less than the field holds. The last unit keeps the zero from the clearing
  // above, so the name is terminated even when it fills the rest.
  std::memcpy(reinterpret_cast<uint8_t*>(&record) + offsetof(wire::ScreenMapRecord, MonitorName),
              m_Tablet->m_Device.MonitorName, sizeof(record.MonitorName) - sizeof(char16_t));
  record.AntiAliasing = static_cast<uint8_t>(defaults.AntiAliasing);
  return true;
}

bool CTabletLinkView::RestoreDefaultCalibration(wire::CalibrationRecord& record) {
  TabletSettings defaults = m_Tablet->m_Settings;
  if (!corv::RestoreDefaultCalibration(m_Tablet->m_Device, defaults)) return false;
  record = {};
  record.bCalibrated = static_cast<uint8_t>(defaults.bCalibrated);
  record.kX = defaults.kX;
  record.kY = defaults.kY;
  record.kcLX = defaults.kcLX;
  record.kcLY = defaults.kcLY;
  return true;
}

bool CTabletLinkView::RestoreDefaultKeys(KeyCategory category, int32_t resetItem,
                                         std::vector<KeyFunction>& records) {
  // Needs no copy of the settings: the list is built from the device description straight into
  // records.
  return RestoreDefaultKeyList(m_Tablet->m_Device, category, resetItem, records);
}

SettingsLinkTablet* CServiceSettingsLinkHost::View(CTablet* tablet) {
  // Null returns before Bind, so a failed lookup leaves the view on its previous tablet.
  if (tablet == nullptr) return nullptr;
  m_View.Bind(tablet);
  return &m_View;
}

int CServiceSettingsLinkHost::TabletCount() { return GetTabletCount(); }

SettingsLinkTablet* CServiceSettingsLinkHost::TabletAt(int index) { return View(GetTabletAt(index)); }

SettingsLinkTablet* CServiceSettingsLinkHost::ResolveTabletHandle(uint64_t handle) {
  return View(corv::ResolveTabletHandle(handle));
}

// The monitor tables are not published to the settings link yet: no monitor
// is listed and the fine-mode window is placed on the whole virtual screen.
size_t CServiceSettingsLinkHost::MonitorRects(wire::WireRect* rects, size_t capacity) { return 0; }

wire::FineModeRects CServiceSettingsLinkHost::ComputeFineModeRects() {
  POINT cursor{};
  GetCursorPos(&cursor);
  const int32_t x = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int32_t y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  // The origin can be negative. With a 1920-wide monitor left of a primary one of the same width,
  // x is -1920 and the width 3840, so right is 1920.
  const wire::WireRect desktop{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                               y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  wire::FineModeRects rects = corv::ComputeFineModeRects(cursor.x, cursor.y, &desktop, &desktop, 1);
  // Kept in the globals as well as returned, so the service and the settings application work with
  // the same rectangles.
  Globals().FineModeRect = rects.FineRect;
  Globals().FineModeMonitorRect = rects.MonitorRect;
  return rects;
}

void CServiceSettingsLinkHost::PostToSettingsWindow(uint32_t code, int64_t lParam) {
  PostServiceMessage(code, static_cast<LPARAM>(lParam));
}

// Unlike puts, fputs adds no line break, so the line must bring its own.
void CServiceSettingsLinkHost::Print(const char* line) { std::fputs(line, stdout); }

}  // namespace corv
