/*
 * Runs the main window as a dialog laid out in design units for a 756 by 570 frame, scaled to the
 * primary screen. Initialisation picks the language file, sizes the window, skins the controls and
 * adds the tray icon, in that order; mainRect_ keeps the size for later showings. From then on
 * OnMessage passes service messages and tray clicks to their handlers, and a minimised window is
 * hidden. ShowMainWindow is the way back to the screen, and the tray menu's exit command ends the
 * dialog.
 */
#include "settings/LantrelDlg.h"

#include "settings/res/ResourceIds.h"
#include "settings/ui/BitmapImage.h"
#include "settings/ui/PngResource.h"
#include "settings/ui/Screen.h"
#include "settings/ui/UiText.h"
#include "shared/core/ServiceMessages.h"

namespace corv {

CLantrelDlg::CLantrelDlg(bool startHidden) : Dialog(IDD_LANTREL_DIALOG), startHidden_(startHidden) {
  // Loaded before the window exists because OnInitDialog and AddTrayIcon both use it. LoadIconW
  // returns a shared icon, so nothing destroys it.
  icon_ = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

CLantrelDlg::~CLantrelDlg() { RemoveTrayIcon(); }

bool CLantrelDlg::OnInitDialog() {
  const LONG_PTR exStyle = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_STATICEDGE);
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  // Must come before LoadMainLayout, which already fetches its captions with LoadUiText.
  ui::ChooseLanguageFile(ui::AppFolder());
  LoadMainLayout();
  AddTrayIcon();
  RECT r{};
  // Measured after the layout, which resizes the window and leaves it at the screen's top left
  // corner.
  GetWindowRect(hwnd_, &r);
  SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (startHidden_) {
    // The real size survives in mainRect_, from which ShowMainWindow restores it. The minimise
    // command is posted, so it runs after initialisation, and its WM_SIZE hides the window.
    MoveWindow(hwnd_, 0, 0, 0, 0, TRUE);
    PostMessageW(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  }
  return true;
}

void CLantrelDlg::BuildMainBackground() {
  const ScreenSize screen = ui::PrimaryScreenSize();
  const int32_t width = ScaleDesignX(756, screen);
  const int32_t height = ScaleDesignY(570, screen);
  MoveWindow(hwnd_, 0, 0, width, height, TRUE);
  mainRect_ = RECT{0, 0, width, height};
  ui::BitmapImage picture;
  // Window size and mainRect_ are already set, so a picture that fails to load costs only the
  // background.
  if (ui::LoadPngImage(picture, IDP_MAIN_BACKGROUND) != ui::kPngLoaded) return;
  ui::BitmapImage canvas;
  if (!canvas.Create(width, height)) return;
  {
    // The inner scope ends the canvas's selection into the memory DC before the brush is made from
    // that bitmap.
    ui::MemoryDC dc(nullptr);
    ui::SelectedObject selected(dc.Get(), canvas.Handle());
    SetStretchBltMode(dc.Get(), HALFTONE);
    // HALFTONE stretching requires the brush origin to be set again after the mode, or the brush
    // pattern can be misaligned.
    SetBrushOrgEx(dc.Get(), 0, 0, nullptr);
    ui::MemoryDC source(nullptr);
    ui::SelectedObject sourceSelected(source.Get(), picture.Handle());
    StretchBlt(dc.Get(), 0, 0, width, height, source.Get(), 0, 0, picture.Width(), picture.Height(),
               SRCCOPY);
  }
  backgroundBrush_.Reset(CreatePatternBrush(canvas.Handle()));
}

// Position and size are in design units. A null textKey makes a picture-only button; otherwise the
// key is looked up in the "main_window" section. If the control cannot be attached, it is left as
// the dialog template made it. The skin fields are filled before LoadSkin is called.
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
  }
  button.LoadSkin(true, textKey != nullptr);
}

void CLantrelDlg::LoadMainLayout() {
  // First, because it gives the window the size in which the controls are then placed.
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
  place(IDC_DEVICE_PICTURE, 18, 82, 110, 60);
  SkinButton(penButton_, IDC_PEN_BUTTON, 173, 172, L"pen_label", 0, 194, 148, 26);
  SkinButton(mapButton_, IDC_MAP_BUTTON, 175, 174, L"map_label", 0, 244, 148, 26);
  SkinButton(functionButton_, IDC_FUNCTION_BUTTON, 171, 170, L"function_label", 0, 294, 148, 26);
  SkinButton(aboutButton_, IDC_ABOUT_BUTTON, 167, 166, L"about_label", 0, 344, 148, 26);
  // Until a tablet is connected only the about page is offered.
  ShowWindow(penButton_.Handle(), SW_HIDE);
  ShowWindow(mapButton_.Handle(), SW_HIDE);
  ShowWindow(functionButton_.Handle(), SW_HIDE);
  ShowWindow(Item(IDC_DEVICE_PICTURE), SW_HIDE);
  aboutButton_.SetHighlighted(true);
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
  // The structure is kept as a member because removal identifies the icon by the same window and
  // id. The flag stays false if the shell refuses the icon, and removal then does nothing.
  trayIconAdded_ = Shell_NotifyIconW(NIM_ADD, &trayIcon_) != FALSE;
}

// Runs on WM_DESTROY, while the window handle is still valid, and again from the destructor; the
// flag makes the second call harmless.
void CLantrelDlg::RemoveTrayIcon() {
  if (!trayIconAdded_) return;
  Shell_NotifyIconW(NIM_DELETE, &trayIcon_);
  trayIconAdded_ = false;
}

// Brings the window to the front from any state: hidden, minimised or shrunk to nothing by a
// hidden start. Windows restricts which thread may take the foreground, so this thread briefly
// shares the input state of the thread that has it.
void CLantrelDlg::ShowMainWindow() {
  ShowWindow(hwnd_, SW_HIDE);
  HWND foreground = GetForegroundWindow();
  const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  const DWORD ownThread = GetCurrentThreadId();
  // No attachment when there is no foreground window or when it belongs to this thread; the detach
  // at the end depends on this result.
  const bool attached = foregroundThread && foregroundThread != ownThread &&
                        AttachThreadInput(ownThread, foregroundThread, TRUE);
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  // Topmost and straight back: the window rises above the others without staying there.
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  const int width = mainRect_.right - mainRect_.left;
  const int height = mainRect_.bottom - mainRect_.top;
  // Size comes from mainRect_, not from the window, which may be zero by zero. A 756 by 570 window
  // on a 1920 by 1080 screen lands at 582, 255.
  SetWindowPos(hwnd_, HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_SHOWWINDOW);
  SetForegroundWindow(hwnd_);
  BringWindowToTop(hwnd_);
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  if (attached) AttachThreadInput(ownThread, foregroundThread, FALSE);
}

bool CLantrelDlg::PreTranslateMessage(MSG& message) {
  // The target window is not checked, so Escape pressed in a child control hides the main window
  // too.
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
    ShowWindow(hwnd_, SW_HIDE);
    return true;
  }
  return false;
}

HBRUSH CLantrelDlg::OnCtlColor(HDC dc, HWND control, UINT message) {
  // The brush still belongs to backgroundBrush_; the system does not delete a brush returned for a
  // colour message.
  if (message == WM_CTLCOLORDLG || control == hwnd_) return backgroundBrush_.Get();
  return Dialog::OnCtlColor(dc, control, message);
}

void CLantrelDlg::OnTrayNotify(UINT mouseMessage) {
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    ShowMainWindow();
    return;
  }
  if (mouseMessage != WM_RBUTTONUP) return;
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDM_TRAY));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  // Entries are addressed by position, so the menu resource must keep "show" first and "exit"
  // second.
  ModifyMenuW(popup, 0, MF_BYPOSITION | MF_STRING, ID_TRAY_SHOW,
              ui::LoadUiText(L"MENU", L"displaywindow").c_str());
  ModifyMenuW(popup, 1, MF_BYPOSITION | MF_STRING, ID_TRAY_EXIT,
              ui::LoadUiText(L"MENU", L"exit").c_str());
  POINT cursor{};
  GetCursorPos(&cursor);
  // Without the foreground, a tray menu would stay open when the user clicks elsewhere.
  SetForegroundWindow(hwnd_);
  // TPM_RETURNCMD hands back the chosen id instead of sending WM_COMMAND; 0 means the menu was
  // dismissed, and neither test below matches.
  const UINT command = static_cast<UINT>(TrackPopupMenu(
      popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hwnd_, nullptr));
  DestroyMenu(menu);
  if (command == ID_TRAY_SHOW) ShowMainWindow();
  if (command == ID_TRAY_EXIT) EndDialog(IDCANCEL);
}

void CLantrelDlg::OnServiceMessage(WPARAM code, LPARAM) {
  if (code == ShowSettingsWindow) ShowMainWindow();
  // The device messages are taken by the device view once it exists.
}

LRESULT CLantrelDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SERVICE_MESSAGE:
      OnServiceMessage(wParam, lParam);
      return 0;
    case WM_TRAY_NOTIFY:
      OnTrayNotify(static_cast<UINT>(lParam));
      return 0;
    case WM_NCHITTEST: {
      const LRESULT hit = DefWindowProcW(hwnd_, message, wParam, lParam);
      // Reporting the client area as caption lets the user drag the window by its background.
      // Child controls get their own hit tests, so the buttons still take clicks.
      return hit == HTCLIENT ? HTCAPTION : hit;
    }
    case WM_SIZE:
      // Completes both the minimise and the close button, whose clicks only minimise.
      if (wParam == SIZE_MINIMIZED) ShowWindow(hwnd_, SW_HIDE);
      return DefaultHandling(message, wParam, lParam);
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(icon_);
    case WM_COMMAND:
      // BN_CLICKED is 0, so an IDCANCEL command from the dialog manager passes this test as well.
      if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
          case IDC_MINIMISE:
          case IDC_CLOSE:
            // CloseWindow minimises a window and does not destroy it; the WM_SIZE that follows
            // hides it.
            CloseWindow(hwnd_);
            return 0;
          case IDCANCEL:  // Escape reaches here only when the dialog manager sends it
            ShowWindow(hwnd_, SW_HIDE);
            return 0;
          default:
            break;
        }
      }
      break;
    case WM_DESTROY:
      RemoveTrayIcon();
      break;
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

}  // namespace corv
