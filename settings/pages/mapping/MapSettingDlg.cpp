/*
 * Shows how a tablet maps onto the monitors and turns each change on the page into a settings
 * message. ShowDevice fills the controls from the tablet's DeviceMirror; the handlers look the
 * mirror up again by tabletHandle_, change its record and then send and save that record, so the
 * mirror is what both the page and the link work from. The two view updates turn the records into
 * preview rectangles, and DrawPreview paints these over the device picture and the captured
 * desktop. The part-of-screen and part-of-tablet dialogs run modally in between, after which the
 * tablet has to be looked up anew.
 */
#include "settings/pages/mapping/MapSettingDlg.h"

#include <commctrl.h>

#include <string>

#include "settings/display/MonitorTables.h"
#include "settings/core/DeviceMirror.h"
#include "settings/core/SettingsLinkCalls.h"
#include "settings/pages/mapping/DesktopLayout.h"
#include "settings/pages/mapping/core/MappingPictures.h"
#include "settings/pages/mapping/core/MappingView.h"
#include "settings/res/ResourceIds.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/skin/PngResource.h"
#include "settings/ui/UiText.h"

namespace corv {

namespace {

constexpr int kFrame = 1066, kThumbnail = 1064, kActiveArea = 1065;
constexpr int kPenMode = 1069, kMouseMode = 1070;
constexpr int kSpeed = 1278;
constexpr int kScreenCombo = 1071, kAreaCombo = 1072, kRotationCombo = 1074;
constexpr int kRightHand = 1042, kLeftHand = 1043, kInk = 1045;
constexpr int kCalibrate = 1218, kMonitorSettings = 1219, kRestore = 1073;

constexpr uint32_t kBackground = 194;
constexpr uint32_t kComboArrow = 162;
constexpr uint32_t kComboBackground = 190;

// Shown only for a pen display, and only for other tablets.
constexpr int kPenDisplayOnly[] = {1252, 1257, 1074, 1255, 1258, 1218, 1256, 1260, 1219};
// These controls and the pen-display ones share no id, so ShowModeControls can switch the two
// lists against each other. Controls on neither list, such as the screen drop-down and the restore
// button, stay for both kinds.
constexpr int kTabletOnly[] = {1133, 1069, 1070, 1132, 1072, 1042, 1043, 1136, 1138, 1139};
// The speed controls have a list of their own because being a plain tablet is not enough for them:
// they also need mouse mode.
constexpr int kSpeedControls[] = {1278, 1102, 1099, 1100};

Rect WorkAreaOf(const wire::WorkAreaRecord& w) {
  return {static_cast<int32_t>(w.left), static_cast<int32_t>(w.top), static_cast<int32_t>(w.right),
          static_cast<int32_t>(w.bottom)};
}

}  // namespace

CMapSettingDlg::CMapSettingDlg(MappingHost& host, MonitorControl& monitorControl)
    : SettingsPage(IDD_MAP_PAGE, kBackground, host,
                   {{1133, L"map_window", L"tablet_mode"},
                    {1069, L"map_window", L"pen"},
                    {1070, L"map_window", L"mouse"},
                    {1102, L"map_window", L"mouse_rate"},
                    {1099, L"map_window", L"slow"},
                    {1100, L"map_window", L"fast"},
                    {1131, L"map_window", L"screen_map"},
                    {1132, L"map_window", L"workarea_set"},
                    {1042, L"map_window", L"right_hand"},
                    {1043, L"map_window", L"left_hand"},
                    {1045, L"map_window", L"enable_tabletpc"},
                    {1252, L"map_window", L"rotate"},
                    {1255, L"map_window", L"Calibrated"},
                    {1218, L"map_window", L"StartCalibrate"},
                    {1256, L"map_window", L"monitorSetting"},
                    {1219, L"map_window", L"setting"},
                    {1073, L"main_window", L"setdefault"}}),
      host_(host),
      screenDialog_(host),
      areaDialog_(host),
      monitorDialog_(host, monitorControl),
      calibration_(host) {}

CMapSettingDlg::~CMapSettingDlg() {
  // The bitmap belongs to the page for its whole life; what CaptureDesktop returns is only lent to
  // its caller.
  if (desktopBitmap_) DeleteObject(desktopBitmap_);
}

void CMapSettingDlg::LoadCombo(ui::CCustomComboBox& combo, int id, uint32_t menu, uint32_t checked) {
  // ShowDevice loads the screen drop-down again for each tablet, so the control is attached on the
  // first call only.
  if (!combo.Handle()) combo.Attach(hwnd_, id);
  ui::LoadPngImage(combo.iconImage, kComboArrow);
  ui::LoadPngImage(combo.backgroundImage, kComboBackground);
  combo.LoadMenuItems(menu, checked, IDD_MAP_PAGE);
}

void CMapSettingDlg::AttachButtons() {
  // The two mode buttons share one handler, and so do the two hand buttons; these handlers read
  // the button state instead of being told which one was clicked.
  const struct {
    ui::Button& button;
    int id;
    void (CMapSettingDlg::*handler)();
  } buttons[] = {{penMode_, kPenMode, &CMapSettingDlg::OnMode},
                 {mouseMode_, kMouseMode, &CMapSettingDlg::OnMode},
                 {rightHand_, kRightHand, &CMapSettingDlg::OnHand},
                 {leftHand_, kLeftHand, &CMapSettingDlg::OnHand},
                 {ink_, kInk, &CMapSettingDlg::OnInk},
                 {calibrate_, kCalibrate, &CMapSettingDlg::OnCalibrate},
                 {monitorSettings_, kMonitorSettings, &CMapSettingDlg::OnMonitorSettings},
                 {restore_, kRestore, &CMapSettingDlg::OnRestore}};
  for (const auto& b : buttons) {
    b.button.Attach(hwnd_, b.id);
    // The handler is copied into the lambda, because a reference into this local table would
    // dangle once the method returns.
    b.button.onClick = [this, handler = b.handler] { (this->*handler)(); };
  }
  for (ui::CCustomComboBox* combo : {&screenCombo_, &areaCombo_, &rotationCombo_})
    combo->onClick = [combo] { combo->ShowMenu(); };
}

bool CMapSettingDlg::OnInitDialog() {
  SettingsPage::OnInitDialog();
  LoadCombo(screenCombo_, kScreenCombo, IDM_SCREEN_MAP, kMapAllCommand);
  LoadCombo(areaCombo_, kAreaCombo, IDM_WORK_AREA, kWholeTabletCommand);
  LoadCombo(rotationCombo_, kRotationCombo, IDM_ROTATION, kRotationTitleCommand);
  AttachButtons();
  // Until a tablet is shown, both previews cover their whole controls.
  screenPreview_ = ChildRect(hwnd_, kThumbnail);
  areaPreview_ = ChildRect(hwnd_, kActiveArea);
  ShowSpeed(false);
  speed_.Attach(hwnd_, kSpeed);
  speed_.SetRange(1, 10);
  speed_.SetTickFrequency(1);
  speed_.onPosChanged = [this](int position) { OnSpeed(position); };
  return true;
}

void CMapSettingDlg::ShowSpeed(bool shown) {
  for (int id : kSpeedControls) ShowWindow(Item(id), shown ? SW_SHOW : SW_HIDE);
  // Showing the slider also moves the keyboard focus to it, even when ShowDevice does so for a
  // tablet already in mouse mode.
  if (shown) SetFocus(Item(kSpeed));
}

void CMapSettingDlg::ShowModeControls(bool penDisplay) {
  for (int id : kPenDisplayOnly) ShowWindow(Item(id), penDisplay ? SW_SHOW : SW_HIDE);
  for (int id : kTabletOnly) ShowWindow(Item(id), penDisplay ? SW_HIDE : SW_SHOW);
}

// With no picture loaded, DrawPreview paints just the page background and the red lines.
void CMapSettingDlg::ShowNoDevice() {
  tabletHandle_ = 0;
  devicePicture_.reset();
  pictureId_ = 0;
}

// Rebuilds the page from the mirror without sending anything. The handle is set first, since the
// handlers find their tablet by it; the previous tablet's picture is dropped before the new one is
// tried, so a failed load cannot leave the old picture standing.
void CMapSettingDlg::ShowDevice(DeviceMirror& shown) {
  DeviceMirror* device = &shown;
  tabletHandle_ = device->TabletHandle;
  devicePicture_.reset();
  pictureId_ = 0;
  const wire::WorkAreaRecord& w = device->WorkArea;
  // The record and the index run opposite ways: TabletWorkMode 0 is mouse mode with index 1, and
  // any other value is pen mode with index 0.
  modeIndex_ = w.TabletWorkMode == 0 ? 1 : 0;
  inkChecked_ = w.WindowsInk;
  handIndex_ = w.WorkOrientation == 180 ? 1 : 0;
  mouseRate_ = w.MouseRate;

  // The hand is part of the choice, as a tablet may have a picture of its own for left-handed use.
  pictureId_ = corv::DevicePictureId(device->Info.VendorId, device->Info.ProductId, handIndex_ == 1);
  if (pictureId_ && ui::LoadPngResource(pictureId_, devicePicture_) != ui::kPngLoaded) devicePicture_.reset();

  LoadCombo(screenCombo_, kScreenCombo, IDM_SCREEN_MAP, kMapAllCommand);
  if (HMENU list = screenCombo_.ListMenu()) {
    const std::wstring display = ui::LoadUiText(L"map_window", L"Display");
    const int count = host_.Monitors().MonitorCount;
    for (int n = 1; n <= count; ++n) {
      const std::wstring text = (display.empty() ? std::wstring(L"Display") : display) + std::to_wstring(n);
      // Monitor n goes to position n + 1 and carries the command kMapPartCommand + n: monitor 2
      // lands at position 3. OnComboCommand depends on this numbering to recognise a monitor.
      InsertMenuW(list, static_cast<UINT>(n + 1), MF_BYPOSITION | MF_STRING, kMapPartCommand + n, text.c_str());
    }
    // The removal follows the inserts, because their positions are counted in the menu as it was
    // loaded.
    if (device->IsPenDisplay()) {
      // A pen display maps only onto whole monitors.
      DeleteMenu(list, kMapAllCommand, MF_BYCOMMAND);
      DeleteMenu(list, kMapPartCommand, MF_BYCOMMAND);
    }
  }
  // Windows Ink rules out the choice between pen and mouse mode, so both buttons are disabled
  // while it is on; OnInk does the same after a click.
  penMode_.Enable(w.WindowsInk != 1);
  mouseMode_.Enable(w.WindowsInk != 1);
  ShowModeControls(device->IsPenDisplay());
  if (device->IsPenDisplay()) {
    ShowSpeed(false);
  } else {
    speed_.SetPos(w.MouseRate);
    ShowSpeed(w.TabletWorkMode == 0);
  }
  UpdateScreenMapView();
  UpdateWorkAreaView();
  penMode_.SetChecked(modeIndex_ == 0);
  mouseMode_.SetChecked(modeIndex_ == 1);
  rightHand_.SetChecked(handIndex_ == 0);
  leftHand_.SetChecked(handIndex_ == 1);
  ink_.SetChecked(inkChecked_ != 0);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void CMapSettingDlg::UpdateScreenMapView() {
  DeviceMirror* device = Device();
  if (!device || !hwnd_) return;
  const wire::ScreenMapRecord& map = device->ScreenMap;
  const ScreenMapView view =
      ViewOfScreenMap(map.ScreenId, {map.left, map.top, map.right, map.bottom}, LayoutOf(host_.Monitors()));
  // A command of 0 means there is no entry to check, and the mark stays where it is.
  if (view.checkedCommand != 0) screenCombo_.SetCheckedCommand(view.checkedCommand);
  // The fractions are relative to the thumbnail; placed on it they become dialog coordinates,
  // which DrawPreview later shifts into the frame. Repainting the frame is therefore enough to
  // show the change.
  screenPreview_ = PlaceFractions(view.fractions, ChildRect(hwnd_, kThumbnail));
  InvalidateRect(Item(kFrame), nullptr, FALSE);
}

void CMapSettingDlg::UpdateWorkAreaView() {
  DeviceMirror* device = Device();
  if (!device || !hwnd_) return;
  const WorkAreaView view = ViewOfWorkArea(WorkAreaOf(device->WorkArea), device->CoreInfo.MaxX, device->CoreInfo.MaxY);
  // The work area drop-down is among the controls hidden for a pen display, so its mark is left
  // alone there.
  if (!device->IsPenDisplay()) areaCombo_.SetCheckedCommand(view.checkedCommand);
  areaPreview_ = PlaceFractions(view.fractions, ChildRect(hwnd_, kActiveArea));
  InvalidateRect(Item(kFrame), nullptr, FALSE);
}

// Sends the whole record as the mirror holds it, so a caller must change the mirror first. The
// save comes after the set because it carries only the handle, not the values.
void CMapSettingDlg::SendWorkArea() {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  if (!device) return;
  device->WorkArea.TabletHandle = tabletHandle_;
  host_.Link().SendSetUserSettingWorkAreaInfo(device->WorkArea);
  host_.Link().SendSaveUserSetting(tabletHandle_);
}

void CMapSettingDlg::SendScreenMap() {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  if (!device) return;
  device->ScreenMap.TabletHandle = tabletHandle_;
  host_.Link().SendSetUserSettingScreenMapInfo(device->ScreenMap);
  host_.Link().SendSaveUserSetting(tabletHandle_);
}

// Serves all three drop-downs and tells them apart by the command alone, so the command ranges of
// their menus must not overlap. Both branches for screen and tablet areas end alike: update the
// record, refresh the view, send.
void CMapSettingDlg::OnComboCommand(int, uint32_t command) {
  const uint64_t handle = tabletHandle_;
  DeviceMirror* device = host_.FindDevice(handle);
  if (!device) return;
  const int monitorCount = host_.Monitors().MonitorCount;
  // With two monitors, kMapPartCommand + 1 and + 2 pass here; kMapPartCommand itself is kept out
  // by the strict comparison and opens the dialog below.
  if (command == kMapAllCommand ||
      (command > kMapPartCommand && command <= kMapPartCommand + static_cast<uint32_t>(monitorCount))) {
    ScreenMapChoice choice;
    // If no choice comes out, the mirror keeps its old mapping, and the view update and the send
    // after it work with that.
    if (ChooseScreenMap(command, LayoutOf(host_.Monitors()), choice)) {
      device->ScreenMap.ScreenId = choice.screenId;
      device->ScreenMap.left = choice.mapped.left;
      device->ScreenMap.top = choice.mapped.top;
      device->ScreenMap.right = choice.mapped.right;
      device->ScreenMap.bottom = choice.mapped.bottom;
      // The part-of-screen dialog is told about a single monitor only, not about a choice of the
      // whole desktop.
      if (command != kMapAllCommand) screenDialog_.SetRecordedMonitor(choice.screenId, choice.mapped);
    }
    UpdateScreenMapView();
    SendScreenMap();
    return;
  }
  if (command == kMapPartCommand) {
    screenDialog_.Setup(handle);
    // The modal dialog runs a message loop of its own, so device may no longer be valid
    // afterwards. What follows goes by the handle, and it also stops when the page has turned to
    // another tablet in the meantime.
    screenDialog_.RunModal(host_.HostWindow());
    // The tablet may have gone while the dialog ran.
    if (!host_.FindDevice(handle) || handle != tabletHandle_) return;
    UpdateScreenMapView();
    SendScreenMap();
    return;
  }
  if (command == kWholeTabletCommand || command == kPartTabletCommand) {
    if (command == kWholeTabletCommand) {
      // The whole tablet is the rectangle from (0, 0) to the largest coordinates the tablet
      // reports.
      device->WorkArea.left = 0;
      device->WorkArea.top = 0;
      device->WorkArea.right = device->CoreInfo.MaxX;
      device->WorkArea.bottom = device->CoreInfo.MaxY;
    } else {
      areaDialog_.Setup(handle);
      areaDialog_.RunModal(host_.HostWindow());
      if (!host_.FindDevice(handle) || handle != tabletHandle_) return;
    }
    UpdateWorkAreaView();
    SendWorkArea();
    return;
  }
  if (command >= kRotate0Command && command <= kRotate270Command) {
    // The distance from kRotate0Command is handed on as the rotation, which needs the rotation
    // commands to be consecutive and in this order.
    if (monitorDialog_.SelectPenDisplay(handle)) monitorDialog_.RotateDisplay(command - kRotate0Command);
    // This drop-down starts an action and shows no state, so it returns to its title whether or
    // not the display was turned.
    rotationCombo_.SetCheckedCommand(kRotationTitleCommand);
  }
}

void CMapSettingDlg::ShowError(const wchar_t* key, const std::wstring& detail) {
  std::wstring text = ui::LoadUiText(L"map_window", key);
  if (!detail.empty()) text += L"\n" + detail;
  MessageBoxW(host_.HostWindow(), text.c_str(), ui::LoadUiText(L"map_window", L"error").c_str(), MB_OK);
}

void CMapSettingDlg::OnMode() {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  if (!device) return;
  modeIndex_ = mouseMode_.IsChecked() ? 1 : 0;
  // Stored the opposite way to the index, matching how ShowDevice reads it: index 0, the pen, is
  // written as 1.
  device->WorkArea.TabletWorkMode = modeIndex_ == 0 ? 1 : 0;
  SendWorkArea();
  ShowSpeed(modeIndex_ == 1);
}

void CMapSettingDlg::OnInk() {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  if (!device) return;
  inkChecked_ = ink_.IsChecked() ? 1 : 0;
  penMode_.Enable(!inkChecked_);
  mouseMode_.Enable(!inkChecked_);
  device->WorkArea.WindowsInk = static_cast<uint8_t>(inkChecked_);
  SendWorkArea();
}

void CMapSettingDlg::OnHand() {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  if (!device) return;
  handIndex_ = leftHand_.IsChecked() ? 1 : 0;
  device->WorkArea.WorkOrientation = handIndex_ == 1 ? 180 : 0;
  SendWorkArea();
  // The picture depends on the hand, so the whole page is rebuilt. ShowDevice reads the hand from
  // the record, which therefore has to be changed before this call.
  ShowDevice(*device);
}

// The kind of tablet decides what is reset: work area and screen mapping for a plain tablet,
// screen mapping and calibration for a pen display. One save at the end covers all of it.
void CMapSettingDlg::OnRestore() {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  if (!device) return;
  SettingsLinkCalls& link = host_.Link();
  if (!device->IsPenDisplay()) {
    device->WorkArea.TabletHandle = tabletHandle_;
    link.SendResetUserSettingWorkAreaInfo(device->WorkArea);
  }
  device->ScreenMap.TabletHandle = tabletHandle_;
  link.SendResetUserSettingScreenMapInfo(device->ScreenMap);
  if (device->IsPenDisplay()) {
    wire::CalibrationRecord reset{};
    reset.TabletHandle = tabletHandle_;
    link.SendResetUserSettingCalibration(reset);
  }
  link.SendSaveUserSetting(tabletHandle_);
  ShowDevice(*device);
}

void CMapSettingDlg::OnMonitorSettings() {
  if (!host_.FindDevice(tabletHandle_)) return;
  // The monitor is asked about only after the pen display was selected; a failure of either step
  // leads to the same message, with the load error as its second line if there is one.
  if (monitorDialog_.SelectPenDisplay(tabletHandle_) && monitorDialog_.Control().HasPhysicalMonitor()) {
    monitorDialog_.RunModal(host_.HostWindow());
  } else {
    ShowError(L"monitorsetting_error", monitorDialog_.Control().LoadError());
  }
}

void CMapSettingDlg::OnCalibrate() {
  if (!host_.FindDevice(tabletHandle_)) return;
  if (!calibration_.Begin(tabletHandle_)) ShowError(L"calibration_error");
}

void CMapSettingDlg::OnSpeed(int position) {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  // The slider runs from 1 to 10, so the low byte holds every position.
  const auto rate = static_cast<uint8_t>(position & 0xFF);
  // A position equal to the record sends nothing, which also covers a report caused by ShowDevice
  // setting the slider to the stored rate.
  if (!device || rate == device->WorkArea.MouseRate) return;
  mouseRate_ = rate;
  device->WorkArea.MouseRate = rate;
  SendWorkArea();
}

// Takes the picture that DrawPreview copies from at each paint; painting itself never reads the
// screen. Entry 0 of the physical table gives the rectangle that is captured.
HBITMAP CMapSettingDlg::CaptureDesktop() {
  if (!hwnd_) return nullptr;
  CaptureDesktopInto(desktopBitmap_, Item(kThumbnail), FromRECT(host_.Monitors().PhysicalMonitorTable[0].Rect));
  InvalidateRect(Item(kFrame), nullptr, FALSE);
  return desktopBitmap_;
}

void CMapSettingDlg::DrawPreview(const DRAWITEMSTRUCT& item) {
  const RECT& r = item.rcItem;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const Rect frame = ChildRect(hwnd_, kFrame);
  // Picture and thumbnail through one off-screen bitmap.
  HDC memory = CreateCompatibleDC(item.hDC);
  ui::OwnedBitmap canvas(CreateCompatibleBitmap(item.hDC, width, height));
  HGDIOBJ oldCanvas = SelectObject(memory, canvas.Get());
  RECT all{0, 0, width, height};
  if (HBRUSH page = PatternBrush()) {
    // The origin is moved back by the frame's place so that the pattern runs on from the page
    // around it: a frame at (40, 30) gets the origin (-40, -30).
    SetBrushOrgEx(memory, -frame.left, -frame.top, nullptr);
    FillRect(memory, &all, page);
  } else {
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
  }
  DeviceMirror* device = Device();
  if (devicePicture_ && device) {
    const int shift = DevicePictureShift(device->Info.ProductId, ui::PrimaryScreenSize());
    ui::DrawPictureStretched(memory, *devicePicture_, shift, 0, width, height, true);
    if (desktopBitmap_) {
      const Rect thumb = ChildRect(hwnd_, kThumbnail);
      HDC source = CreateCompatibleDC(item.hDC);
      HGDIOBJ oldSource = SelectObject(source, desktopBitmap_);
      // Copied without stretching, since the bitmap was made at the thumbnail's size. It takes the
      // same shift as the device picture and so stays in its place on it.
      BitBlt(memory, thumb.left - frame.left + shift, thumb.top - frame.top, thumb.Width(), thumb.Height(), source,
             0, 0, SRCCOPY);
      SelectObject(source, oldSource);
      DeleteDC(source);
    }
  }
  BitBlt(item.hDC, r.left, r.top, width, height, memory, 0, 0, SRCCOPY);
  // The canvas is taken out of the DC before its owner deletes it, as GDI does not delete a bitmap
  // that is still selected.
  SelectObject(memory, oldCanvas);
  DeleteDC(memory);

  // The red lines, in the frame's coordinates.
  ui::OwnedPen red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
  // The lines go straight onto the control after the copy, which would otherwise paint over them.
  HGDIOBJ oldPen = SelectObject(item.hDC, red.Get());
  // Rectangle fills with the current brush; the hollow one keeps the picture visible inside the
  // outlines.
  HGDIOBJ oldBrush = SelectObject(item.hDC, GetStockObject(HOLLOW_BRUSH));
  auto at = [&](int32_t x, int32_t y) { return POINT{x - frame.left, y - frame.top}; };
  const Rect s = screenPreview_;
  const Rect a = areaPreview_;
  Rectangle(item.hDC, s.left - frame.left, s.top - frame.top, s.right - frame.left, s.bottom - frame.top);
  Rectangle(item.hDC, a.left - frame.left, a.top - frame.top, a.right - frame.left, a.bottom - frame.top);
  // Each line joins a corner of the mapped screen part to the same corner of the tablet's active
  // area.
  const POINT lines[4][2] = {{at(s.left, s.top), at(a.left, a.top)},
                             {at(s.right, s.top), at(a.right, a.top)},
                             {at(s.left, s.bottom), at(a.left, a.bottom)},
                             {at(s.right, s.bottom), at(a.right, a.bottom)}};
  for (const auto& line : lines) {
    MoveToEx(item.hDC, line[0].x, line[0].y, nullptr);
    LineTo(item.hDC, line[1].x, line[1].y);
  }
  SelectObject(item.hDC, oldBrush);
  // The old pen goes back before red is destroyed at the end of the method.
  SelectObject(item.hDC, oldPen);
}

LRESULT CMapSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Only the frame is painted here; other owner-drawn controls are left to the base class.
      if (item.CtlID != kFrame) break;
      DrawPreview(item);
      return TRUE;
    }
    default:
      break;
  }
  return SettingsPage::OnMessage(message, wParam, lParam);
}

}  // namespace corv
