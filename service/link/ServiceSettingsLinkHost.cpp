/*
 * Connects the settings-link request handler to the service's tablets, monitors and globals. The
 * host turns an index or a handle into a tablet and binds its one view object to it; the view then
 * forwards each call to that tablet. The pen, work-area, screen-map and calibration restores build
 * their reply from a copy of the settings. After a request, RequestHandled publishes the state of
 * the started tablets.
 */
#include "service/link/ServiceSettingsLinkHost.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "service/display/MonitorTables.h"
#include "service/ServiceGlobals.h"
#include "service/SettingsApplication.h"
#include "service/store/SettingsStore.h"
#include "service/device/Tablet.h"
#include "service/device/TabletList.h"
#include "service/device/UsbConnection.h"
#include "service/display/core/FineModeRect.h"
#include "service/display/core/ScreenMap.h"
#include "service/link/core/SettingsRecords.h"
#include "shared/core/ServiceMessages.h"

namespace corv {

uint64_t CTabletLinkView::Handle() const { return m_Tablet->m_Handle; }
// These references lead to the tablet's own members, so a change made through them is a change to
// the live tablet. The view must be bound first, which View does before handing it out.
DeviceDescription& CTabletLinkView::Device() { return m_Tablet->m_Device; }
TabletSettings& CTabletLinkView::Settings() { return m_Tablet->m_Settings; }
ProfileList& CTabletLinkView::Profiles() { return m_Tablet->m_Profiles; }
std::mutex& CTabletLinkView::ProfileLock() { return m_Tablet->m_ProfileLock; }

void CTabletLinkView::UpdateScreenMap() { m_Tablet->PublishState(); }

// The tablet's processing thread records the taps while the capture is on.
void CTabletLinkView::BeginWorkAreaCapture() { m_Tablet->m_Pen.Capture.Begin(); }

void CTabletLinkView::EndWorkAreaCapture(wire::TabletPoint& first, wire::TabletPoint& second) {
  TabletPointValue a, b;
  m_Tablet->m_Pen.Capture.End(a, b);
  first = {a.X, a.Y};
  second = {b.X, b.Y};
}

void CTabletLinkView::WriteOutputReport(const uint8_t* bytes, size_t length) {
  // Without a connection the report is dropped and the caller is not told. The corv:: prefix is
  // needed because the plain name would find this method instead of the free function.
  if (m_Tablet->m_Connection != nullptr) corv::WriteOutputReport(*m_Tablet->m_Connection, bytes, length);
}

bool CTabletLinkView::SaveSettings() { return SaveTabletSettings(m_Tablet->SettingsFields()); }

bool CTabletLinkView::ReloadSettings() {
  LoadUserConfig();
  LoadTabletSettings(m_Tablet->SettingsFields());
  // A tablet whose settings could not be read kept the ones in use.
  return m_Tablet->m_SettingsLoaded;
}

bool CTabletLinkView::RestoreDefaultPenInfo(wire::PenInfoRecord& record) {
  // The restore works on a copy, so the settings in use stay as they are. Fields that the restore
  // does not write keep their current values in the copy.
  TabletSettings defaults = m_Tablet->m_Settings;
  if (!corv::RestoreDefaultPenInfo(m_Tablet->m_Device, defaults)) return false;
  record = PenInfoRecordOf(defaults);
  return true;
}

bool CTabletLinkView::RestoreDefaultWorkArea(wire::WorkAreaRecord& record) {
  TabletSettings defaults = m_Tablet->m_Settings;
  if (!corv::RestoreDefaultWorkArea(m_Tablet->m_Device, defaults)) return false;
  record = WorkAreaRecordOf(defaults);
  return true;
}

// The stored factory values resolved against the present monitors, as the
// tablet's own mapping is: a pen display gets its own monitor and surface,
// a monitor that is gone gives way. Lantrel shows and sends back this reply.
bool CTabletLinkView::RestoreDefaultScreenMap(wire::ScreenMapRecord& record) {
  TabletSettings defaults = m_Tablet->m_Settings;
  // The device is copied too, so whatever UpdateScreenMap changes in it ends up in the reply and
  // not in the tablet.
  DeviceDescription device = m_Tablet->m_Device;
  if (!corv::RestoreDefaultScreenMap(device, defaults)) return false;
  // Without monitor tables the factory values go out unresolved. The shared pointer keeps this set
  // of tables alive until the call is done.
  if (std::shared_ptr<const MonitorTables> tables = CurrentMonitorTables()) {
    corv::UpdateScreenMap(device, defaults, *tables);
  }
  record = ScreenMapRecordOf(device, defaults);
  return true;
}

bool CTabletLinkView::RestoreDefaultCalibration(wire::CalibrationRecord& record) {
  TabletSettings defaults = m_Tablet->m_Settings;
  if (!corv::RestoreDefaultCalibration(m_Tablet->m_Device, defaults)) return false;
  record = CalibrationRecordOf(defaults);
  return true;
}

bool CTabletLinkView::RestoreDefaultKeys(KeyCategory category, int32_t resetItem,
                                         std::vector<KeyFunction>& records) {
  // The list goes straight into the caller's vector; the tablet's profiles are not passed in.
  return RestoreDefaultKeyList(m_Tablet->m_Device, category, resetItem, records);
}

SettingsLinkTablet* CServiceSettingsLinkHost::View(CTablet* tablet) {
  if (tablet == nullptr) return nullptr;
  // Rebinding changes what every earlier returned pointer stands for, as they all point to m_View.
  // Finish with one tablet before asking for the next.
  m_View.Bind(tablet);
  return &m_View;
}

int CServiceSettingsLinkHost::TabletCount() { return GetTabletCount(); }

SettingsLinkTablet* CServiceSettingsLinkHost::TabletAt(int index) { return View(GetTabletAt(index)); }

SettingsLinkTablet* CServiceSettingsLinkHost::ResolveTabletHandle(uint64_t handle) {
  return View(corv::ResolveTabletHandle(handle));
}

namespace {

wire::WireRect ToWireRect(const DesktopRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

// The monitors of the first monitor table, records 1 to MonitorCount.
size_t CServiceSettingsLinkHost::MonitorRects(wire::WireRect* rects, size_t capacity) {
  std::shared_ptr<const MonitorTables> tables = CurrentMonitorTables();
  if (!tables) return 0;
  // Clamped before the cast, because a negative count would become a huge size_t, then limited to
  // what the caller's array holds.
  size_t count = std::min<size_t>(static_cast<size_t>(std::clamp(tables->MonitorCount, 0, kMaxMonitors)), capacity);
  // Two monitors fill rects 0 and 1 from records 1 and 2.
  for (size_t i = 0; i < count; ++i) rects[i] = ToWireRect(tables->First.Records[i + 1].Rect);
  return count;
}

wire::FineModeRects CServiceSettingsLinkHost::ComputeFineModeRects() {
  POINT cursor{};
  GetCursorPos(&cursor);
  wire::WireRect logical[kMonitorRecords];
  wire::WireRect physical[kMonitorRecords];
  size_t records = 1;
  std::shared_ptr<const MonitorTables> tables = CurrentMonitorTables();
  if (tables) {
    // Record 0 goes along here, unlike in MonitorRects, so two monitors give three records. The
    // arrays must have room for kMaxMonitors + 1.
    records = static_cast<size_t>(std::clamp(tables->MonitorCount, 0, kMaxMonitors)) + 1;
    for (size_t i = 0; i < records; ++i) {
      logical[i] = ToWireRect(tables->First.Records[i].Rect);
      physical[i] = ToWireRect(tables->Second.Records[i].Rect);
    }
  } else {
    const int32_t x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int32_t y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The metrics give origin and size, so the far edges are sums: x -1920 with width 3840 ends at
    // 1920. Only record 0 is filled, matching the initial count of 1.
    logical[0] = {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    physical[0] = logical[0];
  }
  wire::FineModeRects rects = corv::ComputeFineModeRects(cursor.x, cursor.y, logical, physical, records);
  // The result is kept in the globals as well as returned, so asking for the rectangles also
  // changes the service's state.
  Globals().FineModeRect = rects.FineRect;
  Globals().FineModeMonitorRect = rects.MonitorRect;
  return rects;
}

void CServiceSettingsLinkHost::PostToSettingsWindow(uint32_t code, int64_t lParam) {
  PostServiceMessage(code, static_cast<LPARAM>(lParam));
}

// The line must bring its own line end, since fputs adds none.
void CServiceSettingsLinkHost::Print(const char* line) { std::fputs(line, stdout); }

void CServiceSettingsLinkHost::RequestHandled() {
  for (int i = 0; i < GetTabletCount(); ++i) {
    CTablet* tablet = GetTabletAt(i);
    // Runs after each handled request, whether or not it changed a setting. Tablets that are not
    // started are passed over.
    if (tablet->IsStarted()) tablet->PublishState();
  }
}

}  // namespace corv
