#include "settings/app/LantrelDlg.h"

#include "settings/core/DeviceView.h"
#include "settings/res/ResourceIds.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/CaptionDrag.h"
#include "settings/ui/ParentBackground.h"
#include "settings/ui/PopupMenu.h"
#include "settings/ui/skin/PictureCache.h"
#include "settings/ui/Screen.h"
#include "settings/ui/StartupTrace.h"
#include "settings/ui/UiText.h"
#include "shared/core/ServiceMessages.h"

namespace corv {

namespace {

// The page buttons, from the top: page, button, normal and highlighted
// pictures, language key, design y.
struct PageButton {
  int page;
  int button;
  uint32_t normal;
  uint32_t highlighted;
  const wchar_t* textKey;
  int y;
};
constexpr PageButton kPageButtons[] = {{IDD_PEN_PAGE, IDC_PEN_BUTTON, 173, 172, L"pen_label", 194},
                                       {IDD_MAP_PAGE, IDC_MAP_BUTTON, 175, 174, L"map_label", 244},
                                       {IDD_FUNCTION_PAGE, IDC_FUNCTION_BUTTON, 171, 170, L"function_label", 294},
                                       {IDD_ABOUT_PAGE, IDC_ABOUT_BUTTON, 167, 166, L"about_label", 344}};

// The start-up trace's name for a page made.
const char* PageMadeMark(int pageId) {
  switch (pageId) {
    case IDD_PEN_PAGE: return "pen page made";
    case IDD_MAP_PAGE: return "mapping page made";
    case IDD_FUNCTION_PAGE: return "function page made";
    default: return "about page made";
  }
}

// More tablets than anyone connects; a count beyond it is not believed.
constexpr uint32_t kMaxTablets = 32;
constexpr int kMouseSpeedSlider = 1278;
constexpr DWORD kPreviewPeriodMs = 2000;
constexpr DWORD kReleaseRetryMs = 100;

RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void MoveTo(HWND child, const RECT& r) {
  MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

std::wstring FromAnsi(const std::string& text) {
  if (text.empty()) return {};
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

bool IsSystemDialog(HWND hwnd) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return wcscmp(name, L"#32770") == 0 && ui::Window::FromHandle(hwnd) == nullptr;
}

// The top-level windows of this thread that run a loop of their own: modal
// dialogs of ours and system dialogs such as message boxes.
struct OwnLoops {
  HWND mainWindow;
  bool close;      // end them, as Escape would
  bool found = false;
};

BOOL CALLBACK VisitOwnWindow(HWND hwnd, LPARAM context) {
  auto* loops = reinterpret_cast<OwnLoops*>(context);
  if (hwnd == loops->mainWindow) return TRUE;
  if (auto* dialog = dynamic_cast<ui::Dialog*>(ui::Window::FromHandle(hwnd))) {
    if (dialog->IsModalRunning()) {
      loops->found = true;
      if (loops->close) dialog->EndDialog(IDCANCEL);
    }
  } else if (IsSystemDialog(hwnd) && IsWindowVisible(hwnd)) {
    loops->found = true;
    if (loops->close) PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
  }
  return TRUE;
}

}  // namespace

CLantrelDlg::CLantrelDlg(bool startHidden)
    : Dialog(IDD_LANTREL_DIALOG), startHidden_(startHidden) {
  MakeFirstPicturesAhead();
  icon_ = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  // The layout file is read through COM.
  comStarted_ = SUCCEEDED(CoInitialize(nullptr));
  taskbarCreatedMessage_ = RegisterWindowMessageW(L"TaskbarCreated");
}

CLantrelDlg::~CLantrelDlg() {
  RemoveTrayIcon();
  for (std::unique_ptr<DeviceMirror>& mirror : devices_.TakeAll()) mirror.reset();
  retiredDevices_.clear();
  layout_.reset();
  layoutFile_.reset();
  if (comStarted_) CoUninitialize();
}

void CLantrelDlg::MakeFirstPicturesAhead() {
  // What the window's first paint shows, in the order it asks for it: the
  // background at the size of the client area (the window less its thin
  // edge), the buttons, the highlight of the pen page's button.
  const ScreenSize screen = ui::PrimaryScreenSize();
  RECT edge{};
  AdjustWindowRectEx(&edge, WS_POPUP | WS_CLIPCHILDREN, FALSE, WS_EX_STATICEDGE);
  ui::MakeAhead({{IDP_MAIN_BACKGROUND, ScaleDesignX(756, screen) - (edge.right - edge.left),
                  ScaleDesignY(570, screen) - (edge.bottom - edge.top)},
                 {IDP_MINIMISE},
                 {IDP_CLOSE}});
  for (const PageButton& b : kPageButtons) ui::MakeAhead({{b.normal}});
  ui::MakeAhead({{kPageButtons[0].highlighted}});
}

bool CLantrelDlg::OnInitDialog() {
  ui::TraceStartup("main window created");
  const LONG_PTR exStyle = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_STATICEDGE);
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  ui::ChooseLanguageFile(ui::AppFolder());
  // Waits for the service's pipe, starting the service when it is not there.
  linkClient_.OpenSettingsPipe();
  ui::TraceStartup("settings pipe");
  monitors_.EnumerateMonitors(monitorSource_);
  LoadMainLayout();
  // The tablets' settings are read before the pages are made, so that the
  // pictures the tablet shows are being made meanwhile.
  ReadDevices();
  CreatePages();
  AddTrayIcon();
  ui::TraceStartup("tray icon");
  RECT r{};
  GetWindowRect(hwnd_, &r);
  SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowDevices();
  if (startHidden_) {
    MoveWindow(hwnd_, 0, 0, 0, 0, TRUE);
    PostMessageW(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  }
  ui::TraceStartup("main window shown");
  return true;
}

void CLantrelDlg::BuildMainBackground() {
  const ScreenSize screen = ui::PrimaryScreenSize();
  const int32_t width = ScaleDesignX(756, screen);
  const int32_t height = ScaleDesignY(570, screen);
  MoveWindow(hwnd_, 0, 0, width, height, TRUE);
  mainRect_ = RECT{0, 0, width, height};
  // Rendered at the client size, the part of the window that shows it: the
  // same rendering is the buttons' backdrop, so the two match to the pixel
  // and the picture is stretched once.
  RECT client{};
  GetClientRect(hwnd_, &client);
  const std::shared_ptr<const ui::BitmapImage> picture =
      ui::RenderedPicture(IDP_MAIN_BACKGROUND, client.right, client.bottom);
  if (picture) backgroundBrush_.Reset(CreatePatternBrush(picture->Handle()));
}

void CLantrelDlg::SkinButton(ui::CCustomButton& button, int id, uint32_t normal,
                             uint32_t highlighted, const wchar_t* textKey, int x, int y, int width,
                             int height) {
  if (!button.Attach(hwnd_, id)) return;
  const ScreenSize screen = ui::PrimaryScreenSize();
  MoveWindow(button.Handle(), ScaleDesignXFloat(x, screen), ScaleDesignYFloat(y, screen),
             ScaleDesignXFloat(width, screen), ScaleDesignYFloat(height, screen), TRUE);
  button.skin.normalImageId = normal;
  button.skin.highlightedImageId = highlighted;
  button.skin.backgroundId = IDP_MAIN_BACKGROUND;
  if (textKey) {
    button.skin.text = ui::LoadUiText(L"main_window", textKey);
    button.skin.normalTextColor = RGB(0, 0, 0);
    button.skin.highlightedTextColor = RGB(255, 255, 255);
    button.skin.textOffset = ScaleDesignX(66, screen);
    // A long translation stays on the highlight picture, which ends 6
    // design pixels before the button does.
    button.skin.textRightMargin = ScaleDesignX(8, screen);
  }
  button.LoadSkin(true, textKey != nullptr);
}

void CLantrelDlg::LoadMainLayout() {
  BuildMainBackground();
  const ScreenSize screen = ui::PrimaryScreenSize();
  if (title_.Attach(hwnd_, IDC_TITLE)) {
    title_.fontSize = 20.0f;
    title_.SetCaptionColor(RGB(255, 255, 255));
    SetWindowTextW(title_.Handle(), ui::LoadUiText(L"main_window", L"title").c_str());
    MoveWindow(title_.Handle(), ScaleDesignXFloat(4, screen), ScaleDesignYFloat(6, screen),
               ScaleDesignXFloat(140, screen), ScaleDesignYFloat(22, screen), TRUE);
  }
  SkinButton(minimiseButton_, IDC_MINIMISE, IDP_MINIMISE, IDP_MINIMISE, nullptr, 670, 0, 36, 36);
  SkinButton(closeButton_, IDC_CLOSE, IDP_CLOSE, IDP_CLOSE_HOT, nullptr, 714, 0, 36, 36);
  const auto place = [&](int id, int x, int y, int w, int h) {
    MoveWindow(Item(id), ScaleDesignXFloat(x, screen), ScaleDesignYFloat(y, screen),
               ScaleDesignXFloat(w, screen), ScaleDesignYFloat(h, screen), TRUE);
  };
  place(IDC_DEVICE_CHOOSER, 18, 52, 110, 24);
  chooser_.Attach(hwnd_, IDC_DEVICE_CHOOSER);
  chooser_.onSelectionChanged = [this](int line) {
    if (line >= 0) devices_.Select(static_cast<size_t>(line));
    UpdateDeviceView();
  };
  place(IDC_DEVICE_PICTURE, 18, 82, 110, 60);
  for (const PageButton& b : kPageButtons)
    SkinButton(*ButtonOfPage(b.page), b.button, b.normal, b.highlighted, b.textKey, 0, b.y, 148, 26);
  minimiseButton_.onClick = [this] { CloseWindow(hwnd_); };
  closeButton_.onClick = [this] {
    if (DeviceMirror* current = devices_.Current()) linkClient_.SendSaveUserSetting(current->TabletHandle);
    CloseWindow(hwnd_);
  };
  for (int page : {IDD_PEN_PAGE, IDD_MAP_PAGE, IDD_FUNCTION_PAGE, IDD_ABOUT_PAGE})
    ButtonOfPage(page)->onClick = [this, page] { ShowPage(page); };
  slotA_ = ChildRect(hwnd_, Item(IDC_FUNCTION_BUTTON));
  slotB_ = ChildRect(hwnd_, Item(IDC_ABOUT_BUTTON));

  // A file that does not load leaves every tablet without keys.
  const std::wstring path = ui::AppFolder() + L"\\res\\layout_panel.xml";
  layoutFile_ = std::make_unique<XmlFile>(path.c_str());
  try {
    layoutFile_->Load();
  } catch (const ComError&) {
  }
  layout_ = std::make_unique<XmlPanelLayout>(*layoutFile_);
  ui::TraceStartup("main window laid out");
}

void CLantrelDlg::CreatePages() {
  // A repaired Wintab32 is a new library: the pen page loads it again.
  aboutPage_.onWintabReplaced = [this] { penPage_.ReloadWintab(); };
  // Only the page shown is made now; the other pages and the fine-mode
  // overlay are made once the window has painted, or when they are first
  // needed, whichever comes first.
  ShowPage(IDD_PEN_PAGE);
  SetTimer(hwnd_, kMakeWindowsTimer, USER_TIMER_MINIMUM, nullptr);

  // Made now, so that the service finds it from the start; its first text
  // draws it.
  msgDisplay_.CreateBar();
  msgDisplay_.SetTextFont(L"Arial", 25);
  msgDisplay_.SetFillColor(0xFFFFFF00);
  msgDisplay_.SetLanguageFile(ui::LanguageFile());
  msgDisplay_.Hide();
}

SettingsPage* CLantrelDlg::PageById(int pageId) {
  switch (pageId) {
    case IDD_PEN_PAGE: return &penPage_;
    case IDD_MAP_PAGE: return &mapPage_;
    case IDD_FUNCTION_PAGE: return &functionPage_;
    case IDD_ABOUT_PAGE: return &aboutPage_;
    default: return nullptr;
  }
}

bool CLantrelDlg::MakePage(int pageId) {
  if (pages_.PageOf(pageId)) return true;
  SettingsPage* page = PageById(pageId);
  if (!page) return false;
  // Made as at start-up, without a tablet, and then given the current one:
  // the page goes through the same steps whenever it is made.
  DeviceMirror* device = page->Device();
  page->SetDevice(nullptr);
  if (!page->CreateModeless(hwnd_)) return false;
  const ScreenSize screen = ui::PrimaryScreenSize();
  SetWindowPos(page->Handle(), nullptr, ScaleDesignX(156, screen), ScaleDesignY(38, screen), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pages_.Add(pageId, page->Handle());
  if (pageId == IDD_ABOUT_PAGE) {
    ShowConnectionStatus();
  } else if (device) {
    page->SetDevice(device);
  }
  ui::TraceStartup(PageMadeMark(pageId));
  return true;
}

void CLantrelDlg::MakeFineModeOverlay() {
  if (!fineMode_.Handle()) fineMode_.CreateModeless(nullptr);
}

void CLantrelDlg::MakeNextWindow() {
  // One a tick, each tried once here; one needed before its tick is made
  // then.
  constexpr int kMadeLater[] = {IDD_FINE_MODE, IDD_MAP_PAGE, IDD_FUNCTION_PAGE, IDD_ABOUT_PAGE};
  if (madeLater_ >= std::size(kMadeLater)) {
    KillTimer(hwnd_, kMakeWindowsTimer);
    return;
  }
  const int window = kMadeLater[madeLater_++];
  if (window == IDD_FINE_MODE) {
    MakeFineModeOverlay();
  } else {
    MakePage(window);
  }
}

void CLantrelDlg::AddTrayIcon() {
  trayIcon_ = NOTIFYICONDATAW{};
  trayIcon_.cbSize = sizeof trayIcon_;
  trayIcon_.hWnd = hwnd_;
  trayIcon_.uID = IDR_MAINFRAME;
  trayIcon_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  trayIcon_.uCallbackMessage = WM_TRAY_NOTIFY;
  trayIcon_.hIcon = icon_;
  wcscpy_s(trayIcon_.szTip, L"Lantrel");
  trayIconAdded_ = Shell_NotifyIconW(NIM_ADD, &trayIcon_) != FALSE;
}

void CLantrelDlg::RemoveTrayIcon() {
  if (!trayIconAdded_) return;
  Shell_NotifyIconW(NIM_DELETE, &trayIcon_);
  trayIconAdded_ = false;
}

void CLantrelDlg::ReadDevices() {
  for (std::unique_ptr<DeviceMirror>& mirror : devices_.TakeAll()) retiredDevices_.push_back(std::move(mirror));
  chooser_.RemoveAllLines();
  const uint32_t count = std::min(linkClient_.SendGetTabletCount(), kMaxTablets);
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t handle = 0;
    if (!linkClient_.SendGetTabletHandle(i, handle) || !devices_.CanAdd(handle)) continue;
    devices_.Add(BuildMirror(handle));
  }
  if (devices_.Count() > 0) devices_.Select(0);
  penPage_.MakePicturesAhead(devices_.Current());
  if (const DeviceMirror* current = devices_.Current()) MakeDevicePictureAhead(*current);
  ui::TraceStartup("tablets read");
}

void CLantrelDlg::ShowDevices() {
  FillChooser();
  UpdateDeviceView();
  ReleaseRetiredMirrors();
}

std::unique_ptr<DeviceMirror> CLantrelDlg::BuildMirror(uint64_t tabletHandle) {
  auto mirror = std::make_unique<DeviceMirror>(tabletHandle, linkClient_);
  // A tablet whose settings could not all be read still gets its mirror: the
  // service announces its removal like any other.
  mirror->LoadDeviceSettings(layout_.get(), GetUserDefaultUILanguage());
  return mirror;
}

void CLantrelDlg::FillChooser() {
  chooser_.RemoveAllLines();
  for (size_t i = 0; i < devices_.Count(); ++i) chooser_.AddLine(FromAnsi(devices_.At(i).ModelName()));
  if (const std::optional<size_t> current = devices_.CurrentIndex()) chooser_.Select(static_cast<int>(*current));
  // An empty chooser offers nothing to choose; disabled it draws no
  // selection bar even when it had the focus.
  const bool empty = devices_.Count() == 0;
  if (empty && GetFocus() == chooser_.Handle()) SetFocus(aboutButton_.Handle());
  chooser_.Enable(!empty);
}

void CLantrelDlg::UpdateDeviceView() {
  DeviceMirror* current = devices_.Current();
  ShowConnectionStatus();
  if (current) {
    ShowWindow(Item(IDC_DEVICE_PICTURE), SW_SHOW);
    ShowWindow(penButton_.Handle(), SW_SHOW);
    ShowWindow(mapButton_.Handle(), SW_SHOW);
    if (!HasFunctionPage(current->Info.VendorId, current->Info.ProductId)) {
      ShowWindow(functionButton_.Handle(), SW_HIDE);
      MoveTo(aboutButton_.Handle(), slotA_);
    } else {
      MoveTo(functionButton_.Handle(), slotA_);
      ShowWindow(functionButton_.Handle(), SW_SHOW);
      MoveTo(aboutButton_.Handle(), slotB_);
    }
    penPage_.SetDevice(current);
    mapPage_.SetDevice(current);
    functionPage_.SetDevice(current);
    ShowDevicePicture();
    if (devices_.Count() == 1) ShowPage(IDD_PEN_PAGE);
    if (!IsWindowVisible(hwnd_)) ShowMainWindow();
    return;
  }
  ShowWindow(penButton_.Handle(), SW_HIDE);
  ShowWindow(mapButton_.Handle(), SW_HIDE);
  ShowWindow(functionButton_.Handle(), SW_HIDE);
  ShowWindow(aboutButton_.Handle(), SW_SHOW);
  // No page keeps a mirror that is about to be freed.
  penPage_.SetDevice(nullptr);
  mapPage_.SetDevice(nullptr);
  functionPage_.SetDevice(nullptr);
  ShowPage(IDD_ABOUT_PAGE);
  ShowWindow(Item(IDC_DEVICE_PICTURE), SW_HIDE);
  devicePicture_ = 0;
}

void CLantrelDlg::ShowConnectionStatus() {
  const bool connected = devices_.Current() != nullptr;
  aboutPage_.SetConnectionStatus(connected, ui::LoadUiText(L"main_window", connected ? L"connected" : L"disconnected"));
}

ui::CCustomButton* CLantrelDlg::ButtonOfPage(int pageId) {
  switch (pageId) {
    case IDD_PEN_PAGE: return &penButton_;
    case IDD_MAP_PAGE: return &mapButton_;
    case IDD_FUNCTION_PAGE: return &functionButton_;
    case IDD_ABOUT_PAGE: return &aboutButton_;
    default: return nullptr;
  }
}

void CLantrelDlg::ShowPage(int pageId) {
  const int shown = pages_.Current();
  if (pageId == shown || !MakePage(pageId)) return;
  KillTimer(hwnd_, kPreviewTimer);
  if (ui::CCustomButton* button = ButtonOfPage(shown)) button->SetHighlighted(false);
  // The mapping page shows a fresh preview from its first paint.
  if (pageId == IDD_MAP_PAGE) RefreshDesktopPreview();
  pages_.Show(pageId);
  if (pageId == IDD_MAP_PAGE) {
    SetTimer(hwnd_, kPreviewTimer, kPreviewPeriodMs, nullptr);
    FocusMouseSpeedIfMouseMode();
  }
  if (ui::CCustomButton* button = ButtonOfPage(pageId)) button->SetHighlighted(true);
}

void CLantrelDlg::FocusMouseSpeedIfMouseMode() {
  DeviceMirror* current = devices_.Current();
  if (!current || current->WorkArea.TabletWorkMode != 0) return;
  if (HWND slider = GetDlgItem(mapPage_.Handle(), kMouseSpeedSlider)) SetFocus(slider);
}

void CLantrelDlg::RefreshDesktopPreview() {
  if (mapPage_.Handle()) mapPage_.CaptureDesktop();
}

void CLantrelDlg::MakeDevicePictureAhead(const DeviceMirror& device) {
  const uint32_t picture = DevicePictureResource(device.Info.VendorId, device.Info.ProductId);
  RECT client{};
  GetClientRect(Item(IDC_DEVICE_PICTURE), &client);
  if (picture != 0 && client.right > 0 && client.bottom > 0) ui::MakeAhead({{picture, client.right, client.bottom}});
}

void CLantrelDlg::ShowDevicePicture() {
  devicePicture_ = 0;
  if (DeviceMirror* current = devices_.Current()) {
    devicePicture_ = DevicePictureResource(current->Info.VendorId, current->Info.ProductId);
    MakeDevicePictureAhead(*current);
  }
  InvalidateRect(Item(IDC_DEVICE_PICTURE), nullptr, FALSE);
}

void CLantrelDlg::DrawDevicePicture(HWND control, HDC dc) {
  RECT client{};
  GetClientRect(control, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  ui::MemoryDC memory(dc);
  ui::OwnedBitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
  if (!memory || !bitmap) return;
  ui::SelectedObject selected(memory.Get(), bitmap.Get());
  // The picture's rounded corners are transparent: the window's background
  // shows there.
  ui::PaintParentBackground(control, memory.Get(), client);
  if (devicePicture_ != 0) {
    if (const auto picture = ui::RenderedPicture(devicePicture_, client.right, client.bottom)) {
      picture->AlphaBlendTo(memory.Get(), 0, 0, client.right, client.bottom);
    }
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
}

void CLantrelDlg::ShowMainWindow() {
  ShowWindow(hwnd_, SW_HIDE);
  HWND foreground = GetForegroundWindow();
  const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  const DWORD ownThread = GetCurrentThreadId();
  const bool attached = foregroundThread && foregroundThread != ownThread &&
                        AttachThreadInput(ownThread, foregroundThread, TRUE);
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  const int width = mainRect_.right - mainRect_.left;
  const int height = mainRect_.bottom - mainRect_.top;
  SetWindowPos(hwnd_, HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_SHOWWINDOW);
  SetForegroundWindow(hwnd_);
  BringWindowToTop(hwnd_);
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  if (attached) AttachThreadInput(ownThread, foregroundThread, FALSE);
  if (pages_.Current() == IDD_MAP_PAGE) FocusMouseSpeedIfMouseMode();
}

void CLantrelDlg::ShowFineModeOverlay(LPARAM state) {
  MakeFineModeOverlay();
  if (!fineMode_.Handle()) return;
  if (state == 0) {
    fineMode_.HideOverlay();
    return;
  }
  wire::FineModeRects rects{};
  if (!linkClient_.SendGetFineModeRect(rects)) {
    fineMode_.HideOverlay();
    return;
  }
  fineMode_.ShowOver(rects);
}

bool CLantrelDlg::PreTranslateMessage(MSG& message) {
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
    ShowWindow(hwnd_, SW_HIDE);
    return true;
  }
  return false;
}

HBRUSH CLantrelDlg::OnCtlColor(HDC dc, HWND control, UINT message) {
  if (message == WM_CTLCOLORDLG || control == hwnd_) return backgroundBrush_.Get();
  if (control && control == Item(IDC_DEVICE_PICTURE)) {
    DrawDevicePicture(control, dc);
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return Dialog::OnCtlColor(dc, control, message);
}

void CLantrelDlg::OnTrayNotify(UINT mouseMessage) {
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    ShowMainWindow();
    return;
  }
  if (mouseMessage != WM_RBUTTONUP) return;
  ui::PopupMenu menu;
  if (!menu.Load(IDM_TRAY)) return;
  menu.SetItem(0, ID_TRAY_SHOW, ui::LoadUiText(L"MENU", L"displaywindow"));
  menu.SetItem(1, ID_TRAY_EXIT, ui::LoadUiText(L"MENU", L"exit"));
  POINT cursor{};
  GetCursorPos(&cursor);
  const uint32_t command = menu.Track(hwnd_, cursor, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON);
  if (command == ID_TRAY_SHOW) ShowMainWindow();
  if (command == ID_TRAY_EXIT) EndDialog(IDCANCEL);
}

void CLantrelDlg::OnServiceMessage(WPARAM code, LPARAM value) {
  DeviceMirror* current = devices_.Current();
  switch (code) {
    case ShowSettingsWindow:
      ShowMainWindow();
      break;
    case MonitorSwitched:
      // The service switched the monitor itself; nothing goes back to it.
      // Monitors of one model share the id, so the service's record, with
      // the new monitor's rectangle, says which one it is.
      if (current && monitors_.FindPhysicalMonitor(static_cast<uint32_t>(value)) != 0) {
        current->ScreenMap.TabletHandle = current->TabletHandle;
        if (!linkClient_.SendGetUserSettingScreenMapInfo(current->ScreenMap))
          current->ScreenMap.ScreenId = static_cast<uint32_t>(value);
        mapPage_.UpdateScreenMapView();
      }
      break;
    case CapturePointTaken:
      mapPage_.OnCapturePointTaken();
      break;
    case TabletAdded:
      OnTabletAdded(static_cast<uint64_t>(value));
      break;
    case TabletRemoved:
      OnTabletRemoved(static_cast<uint64_t>(value));
      break;
    case DisplayChanged:
      if (current) {
        monitors_.EnumerateMonitors(monitorSource_);
        current->ScreenMap.TabletHandle = current->TabletHandle;
        linkClient_.SendGetUserSettingScreenMapInfo(current->ScreenMap);
        mapPage_.SetDevice(current);
      }
      break;
    case FineModeChanged:
      ShowFineModeOverlay(value);
      break;
    case DrawProtocolMapReopened:
      // The pen page's Wintab context lived in the old section.
      penPage_.ReloadWintab();
      break;
    default:
      // Nothing else concerns the main window itself.
      break;
  }
}

void CLantrelDlg::OnTabletAdded(uint64_t tabletHandle) {
  if (devices_.CanAdd(tabletHandle)) devices_.Add(BuildMirror(tabletHandle));
  if (DeviceMirror* current = devices_.Current(); current && current->IsPenDisplay()) {
    monitors_.EnumerateMonitors(monitorSource_);
  }
  FillChooser();
  UpdateDeviceView();
}

void CLantrelDlg::OnTabletRemoved(uint64_t tabletHandle) {
  // A menu or dialog of ours may be working on the removed tablet: end it.
  CloseOwnMenusAndDialogs();
  mapPage_.OnTabletRemoved(tabletHandle);
  std::unique_ptr<DeviceMirror> removed = devices_.Remove(tabletHandle);
  FillChooser();
  UpdateDeviceView();
  if (!removed) return;
  // The pages now hold the next mirror or none; code that returns from an
  // ended loop may still hold the removed one, so it is freed only when no
  // such loop is left.
  removed->ReleaseDeviceData();
  retiredDevices_.push_back(std::move(removed));
  ReleaseRetiredMirrors();
}

void CLantrelDlg::CloseOwnMenusAndDialogs() {
  EndMenu();
  OwnLoops loops{hwnd_, true};
  EnumThreadWindows(GetCurrentThreadId(), VisitOwnWindow, reinterpret_cast<LPARAM>(&loops));
}

bool CLantrelDlg::OwnLoopRunning() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetCurrentThreadId(), &info) &&
      (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE))) {
    return true;
  }
  OwnLoops loops{hwnd_, false};
  EnumThreadWindows(GetCurrentThreadId(), VisitOwnWindow, reinterpret_cast<LPARAM>(&loops));
  return loops.found;
}

void CLantrelDlg::ReleaseRetiredMirrors() {
  if (retiredDevices_.empty()) {
    KillTimer(hwnd_, kReleaseTimer);
    return;
  }
  if (OwnLoopRunning()) {
    SetTimer(hwnd_, kReleaseTimer, kReleaseRetryMs, nullptr);
    return;
  }
  retiredDevices_.clear();
  KillTimer(hwnd_, kReleaseTimer);
}

LRESULT CLantrelDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == taskbarCreatedMessage_ && message != 0) {
    // The taskbar restarted and forgot every icon.
    trayIconAdded_ = false;
    AddTrayIcon();
    return 0;
  }
  switch (message) {
    case WM_SERVICE_MESSAGE:
      OnServiceMessage(wParam, lParam);
      return 0;
    case WM_TRAY_NOTIFY:
      OnTrayNotify(static_cast<UINT>(lParam));
      return 0;
    case WM_NCHITTEST:
      return ui::HitTestDraggingClientArea(hwnd_, lParam);
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) ShowWindow(hwnd_, SW_HIDE);
      return DefaultHandling(message, wParam, lParam);
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(icon_);
    case WM_PAINT:
      if (IsIconic(hwnd_)) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        RECT client{};
        GetClientRect(hwnd_, &client);
        DrawIcon(dc, (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
                 (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, icon_);
        EndPaint(hwnd_, &paint);
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == kPreviewTimer) {
        if (devices_.Current() && IsWindowVisible(hwnd_)) RefreshDesktopPreview();
        return 0;
      }
      if (wParam == kReleaseTimer) {
        ReleaseRetiredMirrors();
        return 0;
      }
      if (wParam == kMakeWindowsTimer) {
        MakeNextWindow();
        return 0;
      }
      break;
    case WM_COMMAND:
      // Escape reaches here only when the dialog manager sends it; the
      // window's controls report to their own callbacks.
      if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED) ShowWindow(hwnd_, SW_HIDE);
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd_, kPreviewTimer);
      KillTimer(hwnd_, kReleaseTimer);
      KillTimer(hwnd_, kMakeWindowsTimer);
      RemoveTrayIcon();
      break;
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

}  // namespace corv
