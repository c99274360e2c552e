/*
 * Runs one pen calibration at a time in a window over the tablet's monitor. Begin checks the
 * mapping, places the window and the targets and tells the service to start; each click then goes
 * through Tap into targets_, and Paint draws the cross for the current index. running_ guards all
 * of this: finishing, aborting and losing the tablet each clear it before doing anything else, so
 * a run is not ended twice.
 */
#include "settings/pages/mapping/TabletCalibrationDlg.h"

#include <windowsx.h>

#include "settings/display/MonitorTables.h"
#include "settings/core/DeviceMirror.h"
#include "settings/core/SettingsLinkCalls.h"
#include "settings/res/MappingResourceIds.h"

namespace corv {

namespace {

// Reach from the centre in each direction, in pixels, so a cross is about 20 wide and high.
constexpr int kCrossArm = 10;
constexpr int kCrossWidth = 3;

}  // namespace

CTabletCalibrationDlg::CTabletCalibrationDlg(MappingHost& host)
    : Dialog(IDD_CALIBRATION), host_(host), black_(CreateSolidBrush(RGB(0, 0, 0))) {}

CTabletCalibrationDlg::~CTabletCalibrationDlg() {
  // Has to come while the host and the handle are still usable. The WM_DESTROY that follows finds
  // nothing running and sends nothing more.
  Abort();
  if (hwnd_) DestroyWindow(hwnd_);
}

bool CTabletCalibrationDlg::Begin(uint64_t tabletHandle) {
  Abort();  // a calibration of another tablet still running ends first
  DeviceMirror* device = host_.FindDevice(tabletHandle);
  if (!device) return false;
  const wire::ScreenMapRecord& map = device->ScreenMap;
  // Only a tablet mapped to its own monitor can be calibrated, since the taps are compared with
  // crosses drawn there.
  if (map.ScreenId != map.TabletMonitorNumber) return false;
  const MonitorTables& tables = host_.Monitors();
  const int i = tables.FindPhysicalMonitor(map.TabletMonitorNumber, RECT{map.left, map.top, map.right, map.bottom});
  // Index 0 means that no monitor matched.
  if (i == 0) return false;
  // The physical table finds the monitor, but the window is placed with the logical rectangle of
  // the same entry.
  const RECT r = tables.LogicalMonitorTable[i].Rect;
  if (r.right <= r.left || r.bottom <= r.top) return false;
  if (!hwnd_ && !CreateModeless(host_.HostWindow())) return false;
  tabletHandle_ = tabletHandle;
  SetWindowPos(hwnd_, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
  // Only the size counts, because Tap and Paint use client coordinates that start at 0. A monitor
  // from x 1920 to 3840 gives a width of 1920.
  targets_.Place(r.right - r.left, r.bottom - r.top);
  // Sent only after every check has passed, so a Begin that returns false leaves no suspended
  // service behind.
  host_.Link().SendBeginCalibration(tabletHandle);
  running_ = true;
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  // The window is reused, so whatever an earlier run drew has to be painted over.
  InvalidateRect(hwnd_, nullptr, TRUE);
  return true;
}

void CTabletCalibrationDlg::Abort() {
  if (!running_) return;
  running_ = false;
  // A tablet that is no longer listed gets no message, but the window is hidden either way.
  if (host_.FindDevice(tabletHandle_)) {
    // Handle only, bCalibrated 0: the service ends the suspension and keeps
    // its factors; the mirror keeps its record.
    wire::CalibrationRecord end{};
    end.TabletHandle = tabletHandle_;
    host_.Link().SendSetUserSettingCalibration(end);
  }
  Hide();
}

void CTabletCalibrationDlg::OnTabletRemoved(uint64_t tabletHandle) {
  if (!running_ || tabletHandle != tabletHandle_) return;
  running_ = false;
  Hide();
}

void CTabletCalibrationDlg::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

void CTabletCalibrationDlg::Tap(Point point) {
  if (!running_) return;
  const CalibrationTargets::TapResult result = targets_.Tap(point);
  if (result == CalibrationTargets::TapResult::Ignored) return;
  // The index has moved on, so the old cross is erased and the next one drawn.
  InvalidateRect(hwnd_, nullptr, TRUE);
  if (result != CalibrationTargets::TapResult::Finished) return;
  running_ = false;
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  // If the tablet has gone by the last tap, the factors are dropped.
  if (device) {
    const CalibrationFactors k = targets_.Factors();
    // A reference, so the mirror is updated and the very same record is sent.
    wire::CalibrationRecord& record = device->Calibration;
    record.TabletHandle = tabletHandle_;
    record.bCalibrated = 1;
    record.kX = k.kX;
    record.kY = k.kY;
    record.kcLX = k.kcLX;
    record.kcLY = k.kcLY;
    host_.Link().SendSetUserSettingCalibration(record);
  }
  Hide();
}

void CTabletCalibrationDlg::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, black_.Get());
  const int index = targets_.TapIndex();
  // Once the last target is done there is no entry for the index, and only the black background is
  // painted.
  if (index < kCalibrationTargets) {
    const Point p = targets_.Targets()[index];
    ui::OwnedPen white(CreatePen(PS_SOLID, kCrossWidth, RGB(255, 255, 255)));
    HGDIOBJ old = SelectObject(dc, white.Get());
    MoveToEx(dc, p.x - kCrossArm, p.y, nullptr);
    LineTo(dc, p.x + kCrossArm, p.y);
    MoveToEx(dc, p.x, p.y - kCrossArm, nullptr);
    LineTo(dc, p.x, p.y + kCrossArm);
    // The former pen goes back before white is destroyed at the end of the block, because a pen
    // must not be deleted while selected.
    SelectObject(dc, old);
  }
  EndPaint(hwnd_, &ps);
}

bool CTabletCalibrationDlg::PreTranslateMessage(MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.wParam == VK_ESCAPE) {
    Abort();
    return true;
  }
  return message.wParam == VK_RETURN;
}

HBRUSH CTabletCalibrationDlg::OnCtlColor(HDC, HWND, UINT) { return black_.Get(); }

LRESULT CTabletCalibrationDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
      Tap({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        Abort();
        return 0;
      }
      break;
    case WM_CLOSE:
      // Closing only hides the window, which leaves it ready for the next Begin.
      Abort();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        Abort();
        return 0;
      }
      break;
    case WM_DESTROY:
      // The program ends with the window: the service is not left suspended.
      Abort();
      break;
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

}  // namespace corv
