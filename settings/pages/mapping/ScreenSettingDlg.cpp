/*
 * Keeps the edited rectangle in physical pixels and converts it to or from logical pixels where it
 * meets the tablet's ScreenMap record or the capture overlay. Setup has to run before the dialog
 * opens, because it takes the monitor layout and desktop that the later steps rely on. Typing,
 * dragging and capturing then work on area_, and OnOk converts it back and writes it to the
 * mirror. The recorded monitor, kept as an id and a physical rectangle, bounds dragging and tells
 * the overlay where to open.
 */
#include "settings/pages/mapping/ScreenSettingDlg.h"

#include <algorithm>
#include <optional>
#include <string>

#include "settings/display/MonitorTables.h"
#include "settings/core/DeviceMirror.h"
#include "settings/pages/mapping/AreaDialogParts.h"
#include "settings/pages/mapping/DesktopLayout.h"
#include "settings/pages/mapping/core/AreaThumbnail.h"
#include "settings/pages/mapping/core/MonitorConversion.h"
#include "settings/res/MappingResourceIds.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/UiText.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

constexpr int kThumbnail = 1086;
constexpr int kCaptureButton = 1146;
constexpr int kLeftEdit = 1153, kTopEdit = 1148, kRightEdit = 1154, kBottomEdit = 1150;
constexpr int kCancel = 1156, kOk = 1157;

}  // namespace

CScreenSettingDlg::CScreenSettingDlg(MappingHost& host)
    : CAreaSettingDlg(IDD_SCREEN_AREA, {kThumbnail, kThumbnail, kLeftEdit, kTopEdit, kRightEdit, kBottomEdit}),
      host_(host) {
  // The overlay is a member of this dialog, so the captured this pointer stays valid for as long
  // as the callback can be called.
  capture_.onCaptured = [this](const Rect& r) { ApplyCapturedRect(r); };
}

CScreenSettingDlg::~CScreenSettingDlg() {
  if (thumbnail_) DeleteObject(thumbnail_);
}

void CScreenSettingDlg::Setup(uint64_t tabletHandle) {
  tabletHandle_ = tabletHandle;
  layout_ = LayoutOf(host_.Monitors());
  desktop_ = layout_.Desktop();
  // The whole desktop is the starting area when the tablet is not found.
  area_ = desktop_;
  if (DeviceMirror* device = host_.FindDevice(tabletHandle)) {
    const wire::ScreenMapRecord& map = device->ScreenMap;
    const LogicalToPhysicalResult converted = LogicalToPhysical(layout_, {map.left, map.top, map.right, map.bottom});
    area_ = converted.Physical;
    // Entry 0 stands for no monitor throughout this class, so it is not recorded.
    if (converted.LegacyMonitor) Record(converted.LegacyMonitor);
  }
}

void CScreenSettingDlg::Record(int entry) { SetRecordedMonitor(layout_.MonitorId[entry], layout_.Physical[entry]); }

// The monitor is looked up again on each call instead of keeping an index, because Setup replaces
// the layout and an old index could then point at another monitor.
int CScreenSettingDlg::RecordedEntry() const { return layout_.FindPhysical(recordedMonitor_, recordedRect_); }

bool CScreenSettingDlg::OnInitDialog() {
  SetDialogTexts(hwnd_, {{1134, L"screenmap", L"toptips"},
                         {1146, L"screenmap", L"set_screenarea"},
                         {1147, L"screenmap", L"top:"},
                         {1149, L"screenmap", L"bottom:"},
                         {1151, L"screenmap", L"left:"},
                         {1152, L"screenmap", L"right:"},
                         {1156, L"main_window", L"cancel"},
                         {1157, L"main_window", L"ok"}});
  // When no single entry is returned, the monitor recorded earlier stays in place.
  if (int i = PhysicalMonitorHolding(layout_, area_)) Record(i);
  ShowArea();
  // The first picture is taken at once; the timer would otherwise leave the picture empty for its
  // first 2000 milliseconds.
  RefreshThumbnail();
  SetTimer(hwnd_, kThumbnailTimer, 2000, nullptr);
  return true;
}

void CScreenSettingDlg::RefreshThumbnail() {
  if (!hwnd_) return;
  CaptureDesktopInto(thumbnail_, Item(kThumbnail), desktop_);
  RedrawPicture();
}

void CScreenSettingDlg::ApplyCapturedRect(const Rect& captured) {
  // The overlay's clicks are logical screen coordinates; each corner scales
  // with its monitor like every other conversion.
  const LogicalToPhysicalResult converted = LogicalToPhysical(layout_, captured);
  area_ = converted.Physical;
  if (int i = PhysicalMonitorHolding(layout_, area_)) Record(i);
  ShowArea();
}

int32_t CScreenSettingDlg::HoldEdge(AreaEdge edge, int32_t value) const {
  return ClampScreenEdge(edge, value, desktop_);
}

int32_t CScreenSettingDlg::TrackerLowerLimit(const Rect& thumbnail) const {
  const int entry = RecordedEntry();
  return entry ? MonitorLowerLimit(thumbnail, layout_.Physical[entry], desktop_) : thumbnail.bottom;
}

// Cuts the dragged area to the recorded monitor instead of shifting it, so the size may shrink. On
// a monitor spanning 0, 0 to 1920, 1080, an area of -50, 100, 2000, 900 becomes 0, 100, 1920, 900.
// Without a recorded monitor the area passes unchanged.
Rect CScreenSettingDlg::HoldDraggedArea(const Rect& area) const {
  const int entry = RecordedEntry();
  if (!entry) return area;
  const Rect& m = layout_.Physical[entry];
  return {std::max(area.left, m.left), std::max(area.top, m.top), std::min(area.right, m.right),
          std::min(area.bottom, m.bottom)};
}

void CScreenSettingDlg::OnOk() {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  // The tablet may have gone while the dialog was open; there is then nowhere to store the area,
  // and the dialog ends as cancelled.
  if (!device) {
    Stop();
    EndDialog(IDCANCEL);
    return;
  }
  // No inverted or empty area reaches the service.
  const std::optional<Rect> physical = UsableArea(area_);
  // The area is checked again after the conversion, because scaling can make a narrow area
  // narrower still.
  const std::optional<Rect> logical = physical ? UsableArea(PhysicalToLogical(layout_, *physical)) : std::nullopt;
  // A rejected area leaves both the mirror and the dialog as they are, so the user can correct it.
  if (!logical) {
    MessageBeep(MB_ICONWARNING);
    return;
  }
  // The recorded monitor is settled from the logical rectangle that is about to be stored, so a
  // caller reading it after the dialog closes gets the one that goes with that area.
  if (int i = LastLogicalMonitorHolding(layout_, *logical)) Record(i);
  wire::ScreenMapRecord& map = device->ScreenMap;
  map.ScreenId = SCREEN_MAP_PART;
  map.left = logical->left;
  map.top = logical->top;
  map.right = logical->right;
  map.bottom = logical->bottom;
  Stop();
  EndDialog(IDOK);
}

void CScreenSettingDlg::Stop() {
  if (hwnd_) KillTimer(hwnd_, kThumbnailTimer);
  // The overlay is created without a parent, so it would stay on screen after this dialog ends.
  // Hiding it also makes it release the cursor.
  if (capture_.Handle()) ShowWindow(capture_.Handle(), SW_HIDE);
}

void CScreenSettingDlg::DrawPicture(HDC dc, const RECT& area) {
  // Grey stands in until a first capture has succeeded.
  if (!thumbnail_) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    return;
  }
  ui::MemoryDC source(dc);
  // Declared after source and therefore destroyed before it, while the device context still
  // exists.
  ui::SelectedObject selected(source.Get(), thumbnail_);
  BitBlt(dc, 0, 0, area.right, area.bottom, source.Get(), 0, 0, SRCCOPY);
}

bool CScreenSettingDlg::PreTranslateMessage(MSG& message) {
  // Enter in an edit does not end the dialog; the edits apply as they change.
  return message.message == WM_KEYDOWN && message.wParam == VK_RETURN;
}

LRESULT CScreenSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // BN_CLICKED is 0, the same code that Enter and Escape send with IDOK and IDCANCEL, so those
      // pass this test too. Other notifications, such as changes in the edits, go on to the base
      // class.
      if (HIWORD(wParam) != BN_CLICKED) break;
      if (id == kCaptureButton) {
        const int entry = RecordedEntry();
        // The overlay is positioned in logical coordinates, hence the Logical table. Begin reads
        // the rectangle during the call and does not keep the pointer.
        capture_.Begin(entry ? &layout_.Logical[entry] : nullptr);
        return 0;
      }
      if (id == kOk || id == IDOK) {
        OnOk();
        return 0;
      }
      if (id == kCancel || id == IDCANCEL) {
        Stop();
        EndDialog(IDCANCEL);
        return 0;
      }
      break;
    }
    case WM_TIMER:
      // A hidden dialog skips the costly desktop capture, but the timer keeps running for when it
      // is visible again.
      if (wParam == kThumbnailTimer && IsWindowVisible(hwnd_)) RefreshThumbnail();
      return 0;
    case WM_DESTROY:
      // Covers a window that is destroyed without going through Stop.
      KillTimer(hwnd_, kThumbnailTimer);
      break;
    default:
      break;
  }
  return CAreaSettingDlg::OnMessage(message, wParam, lParam);
}

}  // namespace corv
