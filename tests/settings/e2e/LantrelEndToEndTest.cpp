// Lantrel processes with the service: start-up, tablets arriving and
// leaving, a key's text on the message bar, the tray icon after a taskbar
// restart, a second copy and the tray menu's exit.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ScriptedService.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using testing::ScriptedService;
using testing::ScriptedTablet;

constexpr UINT kTrayNotify = 0x0465;
constexpr int kChooser = 1176;
constexpr int kPenButton = 1047;
constexpr int kStatusLine = 1285;

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (!done()) {
    if (GetTickCount64() > end) return false;
    Sleep(50);
  }
  return true;
}

HWND MainWindow() { return FindWindowW(L"Lantrel", L""); }
HWND ServiceWindow() { return FindWindowW(L"EVENT_MONITOR_APP", nullptr); }

std::wstring LanguageText(const wchar_t* section, const wchar_t* key) {
  const std::wstring file = ScriptedService::ProgramFolder() + L"language\\English.ini";
  wchar_t text[100] = {};
  GetPrivateProfileStringW(section, key, key, text, 100, file.c_str());
  return text;
}

std::wstring WindowText(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

// A Lantrel process, ended when the test is over if it still runs.
class LantrelProcess {
 public:
  bool Start(const std::wstring& arguments = L"") {
    std::wstring command = L"\"" + ScriptedService::ProgramFolder() + L"Lantrel.exe\"";
    if (!arguments.empty()) command += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        ScriptedService::ProgramFolder().c_str(), &startup, &info)) {
      return false;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    return true;
  }
  ~LantrelProcess() {
    if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_, 1);
      WaitForSingleObject(process_, 5000);
    }
    if (process_) CloseHandle(process_);
  }
  bool Ended(DWORD timeoutMs) const { return WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0; }

 private:
  HANDLE process_ = nullptr;
};

std::vector<std::wstring> ChooserItems(HWND main) {
  HWND chooser = GetDlgItem(main, kChooser);
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(chooser, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    if (SendMessageW(chooser, CB_GETLBTEXTLEN, i, 0) < 127) {
      SendMessageW(chooser, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    }
    items.push_back(text);
  }
  return items;
}

LRESULT ChooserSelection(HWND main) { return SendMessageW(GetDlgItem(main, kChooser), CB_GETCURSEL, 0, 0); }

BOOL CALLBACK FindAboutPage(HWND child, LPARAM result) {
  if (GetDlgItem(child, kStatusLine)) {
    *reinterpret_cast<HWND*>(result) = child;
    return FALSE;
  }
  return TRUE;
}

HWND AboutPage(HWND main) {
  HWND page = nullptr;
  EnumChildWindows(main, FindAboutPage, reinterpret_cast<LPARAM>(&page));
  return page;
}

std::wstring StatusText(HWND main) {
  HWND page = AboutPage(main);
  return page ? WindowText(GetDlgItem(page, kStatusLine)) : L"";
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

void SaveScreenshot(const std::wstring& path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  const DWORD stride = ((width * 3 + 3) / 4) * 4;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof header + sizeof info.bmiHeader;
  header.bfSize = header.bfOffBits + stride * height;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, &header, sizeof header, &written, nullptr);
    WriteFile(file, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr);
    WriteFile(file, bits, stride * height, &written, nullptr);
    CloseHandle(file);
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

bool MenuOpen() {
  HWND menu = FindWindowW(L"#32768", nullptr);
  return menu && IsWindowVisible(menu);
}

void PressKey(WORD key) {
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = key;
  inputs[1] = inputs[0];
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
  Sleep(100);
}

// Pumps this thread's messages (so windows of this process answer other
// processes) until done or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (done()) return true;
    if (GetTickCount64() > end) return false;
    Sleep(10);
  }
}

// A taskbar of this process: a window of the shell's tray class, the window
// Shell_NotifyIconW hands every icon call to as WM_COPYDATA. Wine's shell
// sends the NIM_ command as dwData and the icon's window as wParam; its data
// starts with the window (32 bits), the icon id, the flags and the callback
// message.
class StandInTaskbar {
 public:
  struct IconCall {
    DWORD Command = 0;
    HWND Window = nullptr;
    UINT Id = 0;
    UINT CallbackMessage = 0;
  };

  StandInTaskbar() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    // Topmost, so the shell finds this one before any other of the class.
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              wc.hInstance, nullptr);
    Calls().clear();
  }
  ~StandInTaskbar() {
    DestroyWindow(window_);
    UnregisterClassW(kClass, GetModuleHandleW(nullptr));
  }
  HWND Handle() const { return window_; }

  static std::vector<IconCall>& Calls() {
    static std::vector<IconCall> calls;
    return calls;
  }

 private:
  static constexpr const wchar_t* kClass = L"Shell_TrayWnd";

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      IconCall call;
      call.Command = static_cast<DWORD>(copy->dwData);
      call.Window = reinterpret_cast<HWND>(wParam);
      if (copy->lpData && copy->cbData >= 4 * sizeof(uint32_t)) {
        uint32_t head[4];
        memcpy(head, copy->lpData, sizeof head);
        call.Id = head[1];
        call.CallbackMessage = head[3];
      }
      Calls().push_back(call);
      return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  HWND window_ = nullptr;
};

TEST(LantrelEndToEnd, StartsTheServiceWhenItIsNotRunning) {
  ASSERT_EQ(ServiceWindow(), nullptr) << "a service is already running";
  LantrelProcess lantrel;
  ASSERT_TRUE(lantrel.Start());
  EXPECT_TRUE(WaitUntil([] { return ServiceWindow() != nullptr; }, 20000));
  ASSERT_TRUE(WaitUntil([] { return MainWindow() != nullptr; }, 20000));
  // Without a tablet only the about page is offered.
  EXPECT_TRUE(WaitUntil([] { return StatusText(MainWindow()) == LanguageText(L"main_window", L"disconnected"); }, 10000));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(MainWindow(), kPenButton)));

  // The service started here is ended here.
  DWORD serviceProcessId = 0;
  GetWindowThreadProcessId(ServiceWindow(), &serviceProcessId);
  if (HANDLE service = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, serviceProcessId)) {
    TerminateProcess(service, 0);
    WaitForSingleObject(service, 5000);
    CloseHandle(service);
  }
}

class LantrelWithScriptedService : public ::testing::Test {
 protected:
  void SetUp() override {
    BeforeServiceStarts();
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(lantrel.Start());
    ASSERT_TRUE(WaitUntil([] { return MainWindow() != nullptr; }, 20000));
    main = MainWindow();
    disconnected = LanguageText(L"main_window", L"disconnected");
    ASSERT_TRUE(WaitUntil([&] { return StatusText(main) == disconnected; }, 10000));
  }

  virtual void BeforeServiceStarts() {}

  test::TempFolder appData;  // outlives the service
  ScriptedService service;
  LantrelProcess lantrel;
  HWND main = nullptr;
  std::wstring disconnected;
};

TEST_F(LantrelWithScriptedService, PluggedTabletsJoinTheChooserAndUnpluggingSwitches) {
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  const std::vector<testing::ListedTablet> listed = service.List();
  ASSERT_EQ(listed.size(), 1u);
  const std::wstring first = Wide(listed[0].Field("model"));
  EXPECT_EQ(ChooserItems(main), std::vector<std::wstring>{first});
  EXPECT_EQ(ChooserSelection(main), 0);
  EXPECT_TRUE(WaitUntil([&] { return StatusText(main) == LanguageText(L"main_window", L"connected"); }, 5000));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(main, kPenButton)));
  // A tablet arriving shows the window.
  EXPECT_TRUE(IsWindowVisible(main));

  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t2", "6a2e")));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 2; }, 10000));
  const std::vector<std::wstring> both = ChooserItems(main);
  EXPECT_EQ(both[0], first);
  const std::wstring second = both[1];
  EXPECT_FALSE(second.empty());
  EXPECT_EQ(ChooserSelection(main), 0);

  // The current tablet leaves: the next one becomes current.
  ASSERT_TRUE(service.Unplug("t1"));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  EXPECT_EQ(ChooserItems(main), std::vector<std::wstring>{second});
  EXPECT_EQ(ChooserSelection(main), 0);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(main, kPenButton)));

  // The last one leaves while a menu of Lantrel is open: Lantrel closes its
  // own menu, and the about page says so.
  PostMessageW(main, kTrayNotify, 128, WM_RBUTTONUP);
  ASSERT_TRUE(WaitUntil([] { return MenuOpen(); }, 5000));
  ASSERT_TRUE(service.Unplug("t2"));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).empty(); }, 10000));
  EXPECT_TRUE(WaitUntil([] { return !MenuOpen(); }, 5000));
  EXPECT_TRUE(WaitUntil([&] { return StatusText(main) == disconnected; }, 5000));
  EXPECT_TRUE(IsWindowVisible(AboutPage(main)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(main, kPenButton)));
  // Lantrel is still there to take the next tablet.
  EXPECT_FALSE(lantrel.Ended(0));
}

// The service started with a user settings file in which express key 0 of
// the hid2 model switches between pen and eraser.
class LantrelWithModeSwitchKey : public LantrelWithScriptedService {
 protected:
  void BeforeServiceStarts() override {
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", appData.Path().c_str());
    CreateDirectoryW(appData.File(L"Ostvale").c_str(), nullptr);
    const std::string record = "<AppPath></AppPath><KeyStroke></KeyStroke>";
    test::WriteFileBytes(
        appData.File(L"Ostvale\\config_user.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><QZ_6A1D_0003>"
        "<WindowsInk>0</WindowsInk><ScreenId>0</ScreenId><TabletMonitorNumber>0</TabletMonitorNumber>"
        "<WorkOrientation>0</WorkOrientation><TabletWorkMode>1</TabletWorkMode><MouseRate>4</MouseRate>"
        "<AntiAliasing>0</AntiAliasing>"
        "<PenInfo><PressureLeft>0</PressureLeft><PressureMiddleX>0.5</PressureMiddleX>"
        "<PressureMiddleY>0.5</PressureMiddleY><PressureRight>1</PressureRight></PenInfo>"
        "<ScreenMap><left>0</left><top>0</top><right>1920</right><bottom>1080</bottom></ScreenMap>"
        "<WorkArea><left>0</left><top>0</top><right>32767</right><bottom>20000</bottom></WorkArea>"
        "<AppList><CurrentUseCount>1</CurrentUseCount><AppID0><ApplicationName></ApplicationName>"
        "<ApplicationPath></ApplicationPath></AppID0></AppList>"
        "<AppID0><PenButtonData><PData00><ButtonFunction>1</ButtonFunction>" + record +
            "</PData00><PData01><ButtonFunction>2</ButtonFunction>" + record +
            "</PData01><PData02><ButtonFunction>3</ButtonFunction>" + record +
            "</PData02></PenButtonData>"
            "<HotkeyData><KData00><ButtonFunction>21</ButtonFunction>" + record +
            "</KData00><KData01><ButtonFunction>0</ButtonFunction>" + record +
            "</KData01><KData02><ButtonFunction>0</ButtonFunction>" + record +
            "</KData02></HotkeyData><SoftkeyData></SoftkeyData><DialData></DialData><TouchData></TouchData>"
            "</AppID0></QZ_6A1D_0003></Config>\n");
  }
  void TearDown() override { SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr); }

  // Express key 0 of the hid2 family pressed and let go: report 2, kind 0x80,
  // the key bits in reverse order.
  void PressExpressKey0(const std::string& tablet) {
    ASSERT_TRUE(service.Play(tablet, {0x02, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(service.Play(tablet, {0x02, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  }
};

TEST_F(LantrelWithModeSwitchKey, ModeSwitchKeyShowsItsTextOnTheMessageBar) {
  HWND bar = FindWindowW(L"MsgDisplay", nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(IsWindowVisible(bar));
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));

  // The pen becomes the eraser.
  const std::wstring eraser = LanguageText(L"MENU", L"erasemode");
  PressExpressKey0("t1");
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(bar) && WindowText(bar) == eraser; }, 5000));
  EXPECT_EQ(WindowText(bar), eraser);
  SaveScreenshot(ScriptedService::ProgramFolder() + L"lantrel_message_bar.bmp");
  // Gone again a second later.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(bar); }, 3000));

  // The same key again: back to the pen.
  PressExpressKey0("t1");
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(bar) && WindowText(bar) == LanguageText(L"MENU", L"penmode"); },
                        5000));
}

TEST_F(LantrelWithScriptedService, TrayIconIsAddedAgainWhenTheTaskbarRestarts) {
  StandInTaskbar taskbar;
  ASSERT_NE(taskbar.Handle(), nullptr);
  ASSERT_EQ(FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr), taskbar.Handle());
  // Unasked, Lantrel leaves a new taskbar alone.
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(StandInTaskbar::Calls().empty());

  const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  ASSERT_NE(taskbarCreated, 0u);
  for (int restart = 1; restart <= 2; ++restart) {
    SCOPED_TRACE("restart " + std::to_string(restart));
    StandInTaskbar::Calls().clear();
    // What the shell broadcasts when its taskbar has (re)started.
    PostMessageW(HWND_BROADCAST, taskbarCreated, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return !StandInTaskbar::Calls().empty(); }, 5000));
    PumpUntil([] { return false; }, 200);
    ASSERT_EQ(StandInTaskbar::Calls().size(), 1u);
    const StandInTaskbar::IconCall call = StandInTaskbar::Calls()[0];
    EXPECT_EQ(call.Command, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(call.Window, main);
    EXPECT_EQ(call.CallbackMessage, kTrayNotify);

    // The icon added again works: a right click on it opens the tray menu.
    PostMessageW(call.Window, call.CallbackMessage, call.Id, WM_RBUTTONUP);
    ASSERT_TRUE(PumpUntil([] { return MenuOpen(); }, 5000));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([] { return !MenuOpen(); }, 5000));
  }
}

TEST_F(LantrelWithScriptedService, SecondCopyShowsTheFirstAndTrayExitEnds) {
  ShowWindow(main, SW_HIDE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); }, 2000));
  LantrelProcess second;
  ASSERT_TRUE(second.Start());
  EXPECT_TRUE(second.Ended(15000));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(main); }, 5000));
  EXPECT_EQ(MainWindow(), main);

  // Right click on the tray icon, then the menu's second item.
  PostMessageW(main, kTrayNotify, 128, WM_RBUTTONUP);
  ASSERT_TRUE(WaitUntil([] { return MenuOpen(); }, 5000));
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_TRUE(lantrel.Ended(10000));
  EXPECT_EQ(MainWindow(), nullptr);
}


// The pen page with the service's pen data read through our Wintab32, which
// the test installs as the prefix's system copy (and puts Wine's back after).
class LantrelPenPage : public LantrelWithModeSwitchKey {
 protected:
  static constexpr int kCurveBox = 1060;
  static constexpr int kMiddleHandle = 1094;
  static constexpr int kPressureValue = 1141;
  static constexpr int kLowerButton = 1058;
  static constexpr int kLowerText = 1110;
  static constexpr const wchar_t* kOverrideKey = L"Software\\Wine\\AppDefaults\\Lantrel.exe\\DllOverrides";

  void BeforeServiceStarts() override {
    LantrelWithModeSwitchKey::BeforeServiceStarts();
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    installed_ = std::wstring(system) + L"\\WinTab32.dll";
    saved_ = appData.File(L"wintab32.saved");
    hadSystemCopy_ = CopyFileW(installed_.c_str(), saved_.c_str(), FALSE) != FALSE;
    ASSERT_TRUE(CopyFileW((ScriptedService::ProgramFolder() + L"Wintab32.dll").c_str(), installed_.c_str(), FALSE));
    // Ours, not Wine's built-in library of that name: a native override for
    // Lantrel only.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kOverrideKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t native[] = L"native";
    RegSetValueExW(key, L"wintab32", 0, REG_SZ, reinterpret_cast<const BYTE*>(native), sizeof native);
    RegCloseKey(key);
  }
  void TearDown() override {
    RegDeleteKeyW(HKEY_CURRENT_USER, kOverrideKey);
    if (hadSystemCopy_) CopyFileW(saved_.c_str(), installed_.c_str(), FALSE);
    LantrelWithModeSwitchKey::TearDown();
  }

  static HWND PenPage(HWND main) {
    HWND page = nullptr;
    EnumChildWindows(
        main,
        [](HWND child, LPARAM result) -> BOOL {
          if (GetDlgItem(child, kCurveBox)) {
            *reinterpret_cast<HWND*>(result) = child;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&page));
    return page;
  }
  std::string UserFile() { return test::ReadFileBytes(appData.File(L"Ostvale\\config_user.xml")); }
  // The number between <tag> and </tag> at its first occurrence.
  double UserFileNumber(const std::string& tag) {
    const std::string file = UserFile();
    const size_t at = file.find("<" + tag + ">");
    return at == std::string::npos ? -1.0 : std::atof(file.c_str() + at + tag.size() + 2);
  }
  void PlayPen(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure) {
    ASSERT_TRUE(service.Play("t1", {0x02, status, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8),
                                    static_cast<uint8_t>(y), static_cast<uint8_t>(y >> 8),
                                    static_cast<uint8_t>(pressure), static_cast<uint8_t>(pressure >> 8), 0, 0, 0,
                                    0}));
  }

  std::wstring installed_, saved_;
  bool hadSystemCopy_ = false;
};

// The text of a control of another process (an edit keeps its own text, so
// only WM_GETTEXT reads it).
std::wstring ControlText(HWND control) {
  wchar_t text[256] = {};
  SendMessageTimeoutW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
  return text;
}

void MouseTo(POINT p, DWORD flags = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((p.x * 65535LL + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1));
  input.mi.dy = static_cast<LONG>((p.y * 65535LL + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
  SendInput(1, &input, sizeof input);
  Sleep(80);
}

// Keys that reach a window of the test while it is in front.
class KeyWitness {
 public:
  KeyWitness() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PenPageKeyWitness";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"witness", WS_POPUP | WS_VISIBLE, 1500, 900, 200,
                              100, nullptr, nullptr, wc.hInstance, nullptr);
    Downs().clear();
  }
  ~KeyWitness() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }
  static std::vector<UINT>& Downs() {
    static std::vector<UINT> downs;
    return downs;
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) Downs().push_back(static_cast<UINT>(wParam));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  HWND window_ = nullptr;
};

TEST_F(LantrelPenPage, CurveDragPressureAndKeyStrokeButtonWorkEndToEnd) {
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  HWND page = PenPage(main);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(page) != FALSE; }, 5000));
  SetForegroundWindow(main);

  // A handle dragged with the mouse: the curve goes to the service and is saved.
  RECT box{}, handle{};
  GetWindowRect(GetDlgItem(page, kCurveBox), &box);
  GetWindowRect(GetDlgItem(page, kMiddleHandle), &handle);
  const POINT grab{(handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2};
  const POINT drop{grab.x - (box.right - box.left) / 4, grab.y - (box.bottom - box.top) / 4};
  MouseTo(grab);
  MouseTo(grab, MOUSEEVENTF_LEFTDOWN);
  MouseTo(POINT{(grab.x + drop.x) / 2, (grab.y + drop.y) / 2});
  MouseTo(drop);
  MouseTo(drop, MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(WaitUntil([&] { return std::abs(UserFileNumber("PressureMiddleX") - 0.25) < 0.03; }, 10000))
      << UserFileNumber("PressureMiddleX");
  EXPECT_NEAR(UserFileNumber("PressureMiddleY"), 0.75, 0.03);
  EXPECT_NEAR(UserFileNumber("PressureRight"), 1.0, 0.001);

  // A pen report with pressure, the pen over the page: the number follows.
  RECT pageRect{};
  GetWindowRect(page, &pageRect);
  const uint16_t x = static_cast<uint16_t>((pageRect.left + pageRect.right) / 2 * 32767LL / GetSystemMetrics(SM_CXSCREEN));
  const uint16_t y = static_cast<uint16_t>((pageRect.top + pageRect.bottom) / 2 * 20000LL / GetSystemMetrics(SM_CYSCREEN));
  PlayPen(0xA0, x, y, 0);
  PlayPen(0xA1, x, y, 0x0600);
  EXPECT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(page, kPressureValue)) != L"0"; }, 10000));
  const int shown = std::stoi(WindowText(GetDlgItem(page, kPressureValue)));
  EXPECT_GT(shown, 0);
  SaveScreenshot(ScriptedService::ProgramFolder() + L"lantrel_pen_page.bmp");
  PlayPen(0xA0, x, y, 0);
  EXPECT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(page, kPressureValue)) == L"0"; }, 10000));
  // The service reopened its pen-data section: the page opens a new context
  // and still follows the pen.
  PostMessageW(main, 0x0464, 8, 0);
  // Answered once the reload is done.
  ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 20000, nullptr), 0);
  // The pen pressed again until the new context has its packets.
  bool followed = false;
  for (int attempt = 0; attempt < 10 && !followed; ++attempt) {
    PlayPen(0xA1, x, y, static_cast<uint16_t>(0x0600 + 0x100 * (attempt % 2)));
    followed = WaitUntil([&] { return WindowText(GetDlgItem(page, kPressureValue)) != L"0"; }, 1000);
  }
  EXPECT_TRUE(followed);
  PlayPen(0xA0, x, y, 0);
  EXPECT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(page, kPressureValue)) == L"0"; }, 10000));

  // "Key-stroke" on the lower pen button: the dialog records Ctrl (from its
  // drop-down) and a pressed F5; OK stores the chord.
  PostMessageW(GetDlgItem(page, kLowerButton), WM_COMMAND, 32786, 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        dialog = FindWindowW(L"#32770", nullptr);
        while (dialog && !(IsWindowVisible(dialog) && GetDlgItem(dialog, 1129)))
          dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr);
        return dialog != nullptr;
      },
      10000));
  SetForegroundWindow(dialog);
  PostMessageW(GetDlgItem(dialog, 1130), WM_COMMAND, 32821, 0);
  ASSERT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(dialog, 1129)) == L"{CTRL}"; }, 5000));
  SetFocus(GetDlgItem(dialog, 1129));
  PressKey(VK_F5);
  PressKey(VK_ESCAPE);  // recorded, the dialog stays
  EXPECT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(dialog, 1129)) == L"{CTRL}{F5}{ESC}"; }, 5000));
  ASSERT_TRUE(IsWindowVisible(dialog));
  SaveScreenshot(ScriptedService::ProgramFolder() + L"lantrel_keystroke_dialog.bmp");
  PostMessageW(GetDlgItem(dialog, 1116), BM_CLICK, 0, 0);  // delete: drops {ESC}
  ASSERT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(dialog, 1129)) == L"{CTRL}{F5}"; }, 5000));
  PostMessageW(GetDlgItem(dialog, 1120), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return UserFile().find("<KeyStroke>{CTRL}{F5}</KeyStroke>") != std::string::npos; },
                        10000));
  EXPECT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(page, kLowerText)) == L"{CTRL}{F5}"; }, 5000));

  // The lower barrel button pressed and let go sends the chord to the window
  // in front.
  KeyWitness witness;
  SetForegroundWindow(witness.Handle());
  PumpUntil([&] { return GetForegroundWindow() == witness.Handle(); }, 3000);
  PlayPen(0xA2, x, y, 0);
  PlayPen(0xA0, x, y, 0);
  EXPECT_TRUE(PumpUntil(
      [] {
        const std::vector<UINT>& d = KeyWitness::Downs();
        return std::find(d.begin(), d.end(), static_cast<UINT>(VK_F5)) != d.end();
      },
      10000));
  const std::vector<UINT>& downs = KeyWitness::Downs();
  const auto ctrl = std::find(downs.begin(), downs.end(), static_cast<UINT>(VK_CONTROL));
  const auto f5 = std::find(downs.begin(), downs.end(), static_cast<UINT>(VK_F5));
  EXPECT_TRUE(ctrl != downs.end() && ctrl < f5);
  // The pen leaves range.
  PlayPen(0xC0, x, y, 0);
}

}  // namespace
}  // namespace corv
