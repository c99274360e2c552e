#include "settings/app/LantrelApp.h"

#include <winsock2.h>
#include <commctrl.h>

#include "settings/app/LantrelDlg.h"
#include "settings/core/StartArguments.h"
#include "settings/pages/about/InstallerDownload.h"
#include "settings/res/ResourceIds.h"
#include "settings/ui/FontFace.h"
#include "settings/ui/GdiplusSession.h"
#include "settings/ui/Screen.h"
#include "settings/ui/skin/PictureCache.h"
#include "shared/core/ServiceMessages.h"
#include "shared/win/WideText.h"

namespace corv {
namespace {

// How long the program's end gives downloads to delete their partial files.
constexpr DWORD kDownloadsEndMs = 2000;

}  // namespace

CLantrelApp& TheApp() {
  static CLantrelApp app;
  return app;
}

HFONT MediumFont() { return TheApp().MediumFont(); }
HFONT LargeFont() { return TheApp().LargeFont(); }

bool CLantrelApp::InitInstance(const wchar_t* commandLine) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // Restart support only: the system may start the program again after an
  // update or a crash.
  RegisterApplicationRestart(nullptr, 0);

  WSADATA sockets;
  if (WSAStartup(MAKEWORD(2, 2), &sockets) != 0) {
    wchar_t text[128] = {};
    LoadStringW(GetModuleHandleW(nullptr), IDS_SOCKETS_INIT_FAILED, text, 128);
    MessageBoxW(nullptr, text, L"", MB_OK);
    return false;
  }
  socketsStarted_ = true;

  if (!EnsureSingleInstance()) return false;

  // The program's one GDI+ session: every window that draws with GDI+ runs
  // inside it.
  gdiplus_ = std::make_unique<ui::GdiplusSession>();

  const bool startHidden =
      commandLine && IsHiddenStart(Utf16(commandLine));
  CreateUiFonts();

  CLantrelDlg dialog(startHidden);
  dialog.RunModal(nullptr);
  return false;
}

int CLantrelApp::ExitInstance() {
  // A cancelled download normally ends within moments; one stuck in a read
  // from a server that stopped sending does not hold the program's end.
  EndInstallerDownloads(kDownloadsEndMs);
  ui::StopMakingAhead();
  gdiplus_.reset();
  if (singleInstanceMutex_) CloseHandle(singleInstanceMutex_);
  singleInstanceMutex_ = nullptr;
  mediumFont_.Reset();
  largeFont_.Reset();
  if (socketsStarted_) WSACleanup();
  socketsStarted_ = false;
  return 0;
}

bool CLantrelApp::EnsureSingleInstance() {
  singleInstanceMutex_ = CreateMutexW(nullptr, FALSE, Wide(kSettingsMutexName));
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    if (singleInstanceMutex_) CloseHandle(singleInstanceMutex_);
    singleInstanceMutex_ = nullptr;
    if (HWND running = FindWindowW(Wide(kSettingsWindowClass), L""))
      PostMessageW(running, WM_SERVICE_MESSAGE, ShowSettingsWindow, 0);
    return false;
  }
  // The main dialog's template names this class: a copy of the system dialog
  // class under the name by which the service and a second copy find it.
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW dialogClass{};
  if (GetClassInfoW(instance, L"#32770", &dialogClass)) {
    dialogClass.hInstance = instance;
    dialogClass.lpszClassName = Wide(kSettingsWindowClass);
    RegisterClassW(&dialogClass);
  }
  return true;
}

void CLantrelApp::CreateUiFonts() {
  const ScreenSize screen = ui::PrimaryScreenSize();
  mediumFont_.Reset(ui::CreateFaceFont(ScaledFontHeight(16.0f, screen), ui::kUiFaceName));
  largeFont_.Reset(ui::CreateFaceFont(ScaledFontHeight(20.0f, screen), ui::kUiFaceName));
}

}  // namespace corv
