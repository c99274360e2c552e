/*
 * Runs the pen page: it shows the current tablet's pressure curve and pen-button functions, sends
 * changes over the host's link, and paints the live pressure. Device data enters through
 * ShowDevice, which fills the buttons and curve_ and places the handle windows. A mouse drag moves
 * only handles_; FinishDrag turns them back into curve values, sends them and requests a save.
 * Pressure takes its own path: a Wintab packet message updates lastPressure_, which the bar and
 * the number both read. The Wintab library must be loaded before its context is opened, and the
 * context closed before the library is freed.
 */
#include "settings/pages/pen/PenSettingDlg.h"

#include <cstdio>
#include <string>

#include "settings/core/DeviceMirror.h"
#include "settings/core/FunctionCodeTable.h"
#include "settings/core/KeyFunctionChoice.h"
#include "settings/pages/ModalKeyDialogs.h"
#include "settings/pages/SystemFolders.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/UiText.h"
#include "settings/ui/skin/PictureCache.h"
#include "settings/ui/skin/PngResource.h"
#include "shared/core/WireText.h"
#include "shared/win/WideText.h"
#include "wintab/core/WintabConstants.h"

namespace corv {

namespace {

constexpr UINT kPenPageTemplate = 135;
constexpr UINT kFunctionMenu = 186;
constexpr uint32_t kBoxPicture = 182;
constexpr uint32_t kLowerArrow = 162;
constexpr uint32_t kUpperArrow = 164;
constexpr uint32_t kComboBackground = 190;
constexpr uint32_t kDefaultBackground = 192;
constexpr uint32_t kDvcNormalPressure = 15;

// AXIS of the Wintab interface.
struct WintabAxis {
  int32_t axMin;
  int32_t axMax;
  uint32_t axUnits;
  uint32_t axResolution;
};
static_assert(sizeof(WintabAxis) == 16);

// The packet of our context: PK_BUTTONS, PK_X, PK_Y, PK_NORMAL_PRESSURE.
struct PenPacket {
  // Wintab lays out a packet's fields in a fixed order according to the bits set in lcPktData, so
  // these members must change together with that mask in OpenPenContext.
  uint32_t buttons;
  int32_t x;
  int32_t y;
  uint32_t pressure;
};
static_assert(sizeof(PenPacket) == 16);

using WTOpenAProc = HANDLE(WINAPI*)(HWND, LOGCONTEXTA*, BOOL);
using WTInfoAProc = UINT(WINAPI*)(UINT, UINT, LPVOID);
using WTGetAProc = BOOL(WINAPI*)(HANDLE, LOGCONTEXTA*);
using WTSetAProc = BOOL(WINAPI*)(HANDLE, LOGCONTEXTA*);
using WTPacketProc = BOOL(WINAPI*)(HANDLE, UINT, LPVOID);
using WTCloseProc = BOOL(WINAPI*)(HANDLE);

// Looks up one export and stores it under its function type; a missing name leaves proc null and
// returns false, which stops the chain in LoadWintab.
template <class Proc>
bool Take(HMODULE module, const char* name, Proc& proc) {
  proc = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return proc != nullptr;
}

RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

struct CPenSettingDlg::WintabEntryPoints {
  HMODULE module = nullptr;
  WTOpenAProc open = nullptr;
  WTInfoAProc info = nullptr;
  WTGetAProc get = nullptr;
  WTSetAProc set = nullptr;
  WTPacketProc packet = nullptr;
  WTCloseProc close = nullptr;
  HANDLE context = nullptr;
};

// The erase is reported as done, so the background does not flash between paints and onPaint has
// to cover the whole client area. BeginPaint and EndPaint run even without a callback, since an
// area left invalid would bring WM_PAINT again and again.
LRESULT PaintedStatic::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd_, &paint);
      RECT client{};
      GetClientRect(hwnd_, &client);
      if (onPaint) onPaint(dc, client);
      EndPaint(hwnd_, &paint);
      return 0;
    }
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}

CPenSettingDlg::CPenSettingDlg(PageHost& host)
    : SettingsPage(kPenPageTemplate, kDefaultBackground, host,
                   {{1140, L"pen_window", L"current_pressue"},
                    {1098, L"pen_window", L"tip_pressure"},
                    {1062, L"pen_window", L"input"},
                    {1061, L"pen_window", L"output"},
                    {kRestore, L"main_window", L"setdefault"}}),
      wintab_(std::make_unique<WintabEntryPoints>()) {}

CPenSettingDlg::~CPenSettingDlg() { UnloadWintab(); }

bool CPenSettingDlg::OnInitDialog() {
  SettingsPage::OnInitDialog();
  const struct {
    ui::CCustomComboBox& comboBox;
    int id;
    uint32_t icon;
  } buttons[] = {{lowerButton_, kLowerButton, kLowerArrow}, {upperButton_, kUpperButton, kUpperArrow}};
  for (const auto& button : buttons) {
    button.comboBox.Attach(hwnd_, button.id);
    // The capture binds to the member control, not to the loop variable or the local table, so it
    // stays valid after this method returns.
    button.comboBox.onClick = [&comboBox = button.comboBox] { comboBox.ShowMenu(); };
    button.comboBox.LoadMenuItems(kFunctionMenu, 32779, kPenPageTemplate);
    ui::LoadPngImage(button.comboBox.iconImage, button.icon);
    ui::LoadPngImage(button.comboBox.backgroundImage, kComboBackground);
  }
  LoadWintab();
  OpenPenContext();
  ui::LoadPngResource(kBoxPicture, boxPicture_);

  restoreButton_.Attach(hwnd_, kRestore);
  restoreButton_.onClick = [this] { OnRestoreDefault(); };
  curveBox_.Attach(hwnd_, kCurveBox);
  curveBox_.onPaint = [this](HDC dc, const RECT& client) { DrawPressureCurve(dc, client); };
  pressureBar_.Attach(hwnd_, kPressureBar);
  pressureBar_.onPaint = [this](HDC dc, const RECT& client) { DrawPressureBar(dc, client); };
  ShowNothing();
  return true;
}

// Gives a child's window rectangle in the page's client coordinates, the system that handles_ and
// the mouse points use too. Mapping two points converts both corners of the RECT at once.
Rect CPenSettingDlg::ChildRect(int id) const {
  RECT r{};
  GetWindowRect(Item(id), &r);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
  return Rect{r.left, r.top, r.right, r.bottom};
}

// A background number of 0 stands for a vendor and product the page does not show. A true result
// also means that Device() is not null, which callers rely on when they use the pointer
// afterwards.
bool CPenSettingDlg::ShowsPen() const {
  return Device() && PenPageBackground(Device()->Info.VendorId, Device()->Info.ProductId) != 0;
}

void CPenSettingDlg::MakePicturesAhead(const DeviceMirror* device) const {
  ui::MakeAhead({{kLowerArrow}, {kComboBackground}, {kUpperArrow}});
  if (device) MakeBackgroundAhead(PenPageBackground(device->Info.VendorId, device->Info.ProductId));
}

// No tablet, or one of a vendor the page does not show: nothing of another
// tablet stays on screen.
void CPenSettingDlg::ShowNothing() {
  curveShown_ = false;
  dragged_ = CurveHandle::None;
  for (int record : {1, 2}) {
    ButtonOfRecord(record).Show(false);
    ShowWindow(Item(record == 1 ? kLowerText : kUpperText), SW_HIDE);
  }
  EnableWindow(Item(kRestore), FALSE);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CPenSettingDlg::ShowNoDevice() { ShowNothing(); }

void CPenSettingDlg::ShowDevice(DeviceMirror& device) {
  if (!ShowsPen()) {
    ShowNothing();
    return;
  }
  const uint32_t background = PenPageBackground(device.Info.VendorId, device.Info.ProductId);
  if (background != backgroundId_) ChangeBackground(background);
  ShowKeyFunction(1);
  ShowKeyFunction(2);
  const wire::PenInfoRecord& pen = device.PenInfo;
  curve_ = CurveValues{pen.PressureLeft, pen.PressureMiddleX, pen.PressureMiddleY, pen.PressureRight};
  curveShown_ = true;
  EnableWindow(Item(kRestore), TRUE);
  PlaceCurveHandles();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Turns curve_ into three handle rectangles and moves the handle windows there, so curve_ must be
// set first. The left handle's size serves for all three. The moves do not repaint; ShowDevice
// redraws the page afterwards.
void CPenSettingDlg::PlaceCurveHandles() {
  const Rect size = ChildRect(kLeftHandle);
  // The corv:: prefix reaches the free function, which this method's own name would otherwise
  // hide.
  handles_ = corv::PlaceCurveHandles(ChildRect(kCurveBox), size.Width(), size.Height(), curve_);
  const std::pair<int, const Rect*> placed[] = {
      {kLeftHandle, &handles_.left}, {kMiddleHandle, &handles_.middle}, {kRightHandle, &handles_.right}};
  for (const auto& [id, r] : placed) MoveWindow(Item(id), r->left, r->top, r->Width(), r->Height(), FALSE);
}

ui::CCustomComboBox& CPenSettingDlg::ButtonOfRecord(int record) {
  return record == 1 ? lowerButton_ : upperButton_;
}

// Reads the function from the first profile's pen-button block. Without a tablet the page shows, a
// profile or an entry for this record, both the button and its text are hidden.
void CPenSettingDlg::ShowKeyFunction(int record) {
  ui::CCustomComboBox& button = ButtonOfRecord(record);
  const HWND text = Item(record == 1 ? kLowerText : kUpperText);
  std::optional<wire::KeyFunction> function;
  if (ShowsPen() && !Device()->Profiles.empty())
    function = KeyFunctionOfKey(Device()->Profiles[0]->PenButtonData, static_cast<size_t>(record));
  // A tablet whose block does not hold this button has no such button.
  button.Show(function.has_value());
  if (!function) {
    ShowWindow(text, SW_HIDE);
    return;
  }
  button.SetCheckedCommand(CommandForFunctionCode(function->FunctionCode));
  // Only a keystroke or a program path has text to show; for other codes the string stays empty
  // and the field is hidden.
  std::u16string shown;
  if (function->FunctionCode == FUNC_KEYSTROKE) shown = ReadWireText(function->KeyStroke, kKeyStrokeUnits);
  if (function->FunctionCode == FUNC_RUN) shown = ReadWireText(function->AppPath, kAppPathUnits);
  const bool visible = function->FunctionCode == FUNC_KEYSTROKE || function->FunctionCode == FUNC_RUN;
  SetWindowTextW(text, Wide(shown.c_str()));
  ShowWindow(text, visible ? SW_SHOW : SW_HIDE);
}

// The lower button is record 1 and the upper one record 2; a command from another control leaves
// record at 0 and is ignored. ShowsPen is tested before device is used, since it is false without
// a device.
void CPenSettingDlg::OnComboCommand(int controlId, uint32_t command) {
  int record = 0;
  if (controlId == kLowerButton) record = 1;
  if (controlId == kUpperButton) record = 2;
  DeviceMirror* device = Device();
  if (record == 0 || !ShowsPen() || device->Profiles.empty()) return;
  const KeyChoiceDialogs dialogs = ModalKeyDialogs(hwnd_, {.keyStroke = true, .appPath = true});
  ApplyKeyFunctionChoice(Host().Link(), device->TabletHandle, device->Profiles[0]->PenButtonData,
                         static_cast<size_t>(record), command, dialogs);
  // The device may have gone while a dialog was open; show what is current.
  if (Device() == device) ShowKeyFunction(record);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The tablet handle is written into both records before they are sent. The two resets go out first
// and the save last; SetDevice then hands the same device to the page again.
void CPenSettingDlg::OnRestoreDefault() {
  DeviceMirror* device = Device();
  if (!ShowsPen() || device->Profiles.empty()) return;
  SettingsLinkCalls& link = Host().Link();
  device->PenInfo.TabletHandle = device->TabletHandle;
  link.SendResetUserSettingPenInfo(device->PenInfo);
  FunctionArrayBlock& buttons = device->Profiles[0]->PenButtonData;
  buttons.SetTabletHandle(device->TabletHandle);
  link.SendResetUserSettingPenButtonData(buttons, -1);
  link.SendSaveUserSetting(device->TabletHandle);
  SetDevice(device);
}

void CPenSettingDlg::OnButtonDown(Point point) {
  if (!curveShown_) return;
  dragged_ = HitCurveHandle(handles_, point);
  // Captured, the release reaches the page also outside it and ends the drag.
  if (dragged_ != CurveHandle::None) SetCapture(hwnd_);
}

// Moves the held handle and repaints the curve as a preview. curve_ and the device record stay as
// they are until FinishDrag, so nothing is sent while the mouse moves.
void CPenSettingDlg::OnMouseMove(Point point) {
  if (dragged_ == CurveHandle::None || !curveShown_) return;
  if (!DragCurveHandle(handles_, ChildRect(kCurveBox), dragged_, point)) return;
  const Rect& moved = dragged_ == CurveHandle::Left ? handles_.left
                      : dragged_ == CurveHandle::Middle ? handles_.middle : handles_.right;
  const int id = dragged_ == CurveHandle::Left ? kLeftHandle
                 : dragged_ == CurveHandle::Middle ? kMiddleHandle : kRightHandle;
  MoveWindow(Item(id), moved.left, moved.top, moved.Width(), moved.Height(), FALSE);
  InvalidateRect(curveBox_.Handle(), nullptr, FALSE);
}

void CPenSettingDlg::FinishDrag() {
  const bool dragging = dragged_ != CurveHandle::None;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so enters FinishDrag
  // a second time. That inner call finds no drag and returns, so the curve is sent once.
  dragged_ = CurveHandle::None;
  if (GetCapture() == hwnd_) ReleaseCapture();
  if (!dragging || !ShowsPen()) return;
  const std::optional<CurveValues> values = CurveValuesFromHandles(ChildRect(kCurveBox), handles_);
  // Without valid values, curve_ and the device record keep the old curve and nothing is sent.
  if (!values) return;
  curve_ = *values;
  DeviceMirror* device = Device();
  wire::PenInfoRecord& pen = device->PenInfo;
  pen.TabletHandle = device->TabletHandle;
  pen.PressureLeft = curve_.left;
  pen.PressureMiddleX = curve_.middleX;
  pen.PressureMiddleY = curve_.middleY;
  pen.PressureRight = curve_.right;
  Host().Link().SendSetUserSettingPenInfo(pen);
  Host().Link().SendSaveUserSetting(device->TabletHandle);
}

void CPenSettingDlg::DrawPressureCurve(HDC dc, const RECT& client) {
  ui::MemoryDC memory(dc);
  ui::OwnedBitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
  if (!memory || !bitmap) return;
  ui::SelectedObject selected(memory.Get(), bitmap.Get());
  FillRect(memory.Get(), &client, GetSysColorBrush(COLOR_WINDOW));
  if (boxPicture_) ui::DrawPictureStretched(memory.Get(), *boxPicture_, 0, 0, client.right, client.bottom, true);
  if (curveShown_) {
    // Box client coordinates: the box's window rectangle less its frame.
    POINT origin{0, 0};
    // Handles are kept in page coordinates but drawn relative to the box. With the box's client
    // corner at (20, 30) in the page, a handle at (25, 40) is drawn at (5, 10).
    ClientToScreen(curveBox_.Handle(), &origin);
    ScreenToClient(hwnd_, &origin);
    auto local = [&](const Rect& r) {
      return Rect{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    };
    const Rect left = local(handles_.left), middle = local(handles_.middle), right = local(handles_.right);
    ui::OwnedBrush red(CreateSolidBrush(RGB(255, 0, 0)));
    for (const Rect* r : {&left, &middle, &right}) {
      const RECT fill = ToRECT(*r);
      FillRect(memory.Get(), &fill, red.Get());
    }
    // The Graphics object ends with this block, before BitBlt reads the bitmap, so its drawing is
    // complete by then.
    Gdiplus::Graphics graphics(memory.Get());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 255), 2.0f);
    const Gdiplus::Point start(left.left, left.bottom);
    // A point 3 pixels in from the middle handle's corner serves as both inner control points: a
    // handle at (100, 50) gives (103, 53). The curve bends toward it but need not pass through it.
    const Gdiplus::Point control(middle.left + 3, middle.top + 3);
    const Gdiplus::Point end(right.right, right.top);
    graphics.DrawBezier(&pen, start, control, control, end);
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
}

void CPenSettingDlg::DrawPressureBar(HDC dc, const RECT& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const int32_t filled = PressureBarWidth(client.right, lastPressure_, pressureMaximum_);
  if (filled <= 0) return;
  const RECT bar{0, 0, filled, client.bottom};
  ui::OwnedBrush blue(CreateSolidBrush(0xFF0000));
  FillRect(dc, &bar, blue.Get());
}

bool CPenSettingDlg::LoadWintab() {
  // By full path from the system folder: a bare name would also find a copy
  // in the current folder or on the search path.
  const std::wstring system = CurrentSystemFolders().native;
  if (system.empty()) {
    std::printf("Load Library WinTab32 Error %lu\n", GetLastError());
    std::fflush(stdout);
    return false;
  }
  const std::wstring path = system + L"\\WinTab32.dll";
  WintabEntryPoints& w = *wintab_;
  w.module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!w.module) {
    std::printf("Load Library WinTab32 Error %lu\n", GetLastError());
    std::fflush(stdout);
    return false;
  }
  // The chain stops at the first missing export, leaving it and those after it null. The module
  // stays loaded until UnloadWintab.
  return Take(w.module, "WTOpenA", w.open) && Take(w.module, "WTInfoA", w.info) &&
         Take(w.module, "WTGetA", w.get) && Take(w.module, "WTSetA", w.set) &&
         Take(w.module, "WTPacket", w.packet) && Take(w.module, "WTClose", w.close);
}

void CPenSettingDlg::OpenPenContext() {
  WintabEntryPoints& w = *wintab_;
  if (!w.info || !w.open) {
    std::printf("InitWinTabLibrary Error \n");
    std::fflush(stdout);
    return;
  }
  LOGCONTEXTA context{};
  w.info(wintab::WTI_DEFCONTEXT, 0, &context);
  std::snprintf(context.lcName, sizeof context.lcName, "%s", "Lantrel");
  // Without this option Wintab posts no WT_PACKET messages, and OnWintabPacket would not run.
  context.lcOptions |= wintab::CXO_MESSAGES;
  context.lcPktData = wintab::PK_BUTTONS | wintab::PK_X | wintab::PK_Y | wintab::PK_NORMAL_PRESSURE;
  // A change in any delivered field, pressure included, produces a packet. Mode 0 asks for
  // absolute values, and button releases are reported for the same buttons as presses.
  context.lcMoveMask = context.lcPktData;
  context.lcPktMode = 0;
  context.lcBtnUpMask = context.lcBtnDnMask;
  context.lcOutOrgX = 0;
  context.lcOutOrgY = 0;
  context.lcOutExtX = 50000;
  context.lcOutExtY = 30000;
  WintabAxis pressure{};
  w.info(wintab::WTI_DEVICES, kDvcNormalPressure, &pressure);
  pressureMaximum_ = static_cast<uint32_t>(pressure.axMax);
  w.context = w.open(hwnd_, &context, TRUE);
}

// Closes the context while the library's code is still loaded, then frees the module. Resetting
// the struct makes a second call do nothing and lets OnWintabPacket see that no context is open.
void CPenSettingDlg::UnloadWintab() {
  WintabEntryPoints& w = *wintab_;
  if (w.module) {
    if (w.close && w.context) w.close(w.context);
    FreeLibrary(w.module);
  }
  w = WintabEntryPoints{};
}

void CPenSettingDlg::ReloadWintab() {
  UnloadWintab();
  LoadWintab();
  OpenPenContext();
}

void CPenSettingDlg::OnWintabPacket(WPARAM serial) {
  WintabEntryPoints& w = *wintab_;
  PenPacket packet{};
  // The packet is fetched before the visibility test because WTPacket also removes it and older
  // ones from the queue, which would otherwise fill up while the page is hidden.
  if (!w.packet || !w.context || !w.packet(w.context, static_cast<UINT>(serial), &packet)) return;
  if (!IsWindowVisible(hwnd_)) return;
  POINT cursor{};
  RECT page{};
  GetCursorPos(&cursor);
  GetWindowRect(hwnd_, &page);
  if (!ShowsPressure(packet.pressure, lastPressure_, pressureMaximum_, PtInRect(&page, cursor) != FALSE)) return;
  // Stored before the repaint, because DrawPressureBar reads it. The bar is painted at once; the
  // number follows through a posted message and takes lastPressure_ when that is handled, so it
  // shows the newest value.
  lastPressure_ = packet.pressure;
  InvalidateRect(pressureBar_.Handle(), nullptr, FALSE);
  UpdateWindow(pressureBar_.Handle());
  PostMessageW(hwnd_, kShowPressureMessage, 0, 0);
}

HBRUSH CPenSettingDlg::OnCtlColor(HDC dc, HWND control, UINT message) {
  HBRUSH brush = SettingsPage::OnCtlColor(dc, control, message);
  // The number gets no background of its own, so the page shows behind it. Old digits therefore
  // vanish only when the page beneath is erased, which the kShowPressureMessage case asks for.
  if (control && GetDlgCtrlID(control) == kPressureValue) {
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return brush;
}

LRESULT CPenSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts keep the sign: during a captured drag left of the page, a low word of 0xFFFB means
  // -5, not 65531.
  const Point point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN:
      OnButtonDown(point);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(point);
      break;
    case WM_LBUTTONUP:
      FinishDrag();
      break;
    case WM_CAPTURECHANGED:
      // Capture taken away mid-drag (another window, a menu): the handle
      // stays where it is and counts as released.
      if (reinterpret_cast<HWND>(lParam) != hwnd_) FinishDrag();
      break;
    case kShowPressureMessage: {
      SetDlgItemTextW(hwnd_, kPressureValue, std::to_wstring(lastPressure_).c_str());
      const Rect r = ChildRect(kPressureValue);
      const RECT area = ToRECT(r);
      InvalidateRect(hwnd_, &area, TRUE);
      UpdateWindow(hwnd_);
      return 0;
    }
    case wintab::WT_PACKET:
      OnWintabPacket(wParam);
      return 0;
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

}  // namespace corv
