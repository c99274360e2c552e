// Lantrel processes with the service: start-up, tablets arriving and
// leaving, a key's text on the message bar, the tray icon after a taskbar
// restart, a second copy and the tray menu's exit.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/core/KeyFunction.h"
#include "shared/core/MonitorId.h"
#include "tests/settings/e2e/LantrelPages.h"
#include "tests/settings/e2e/LantrelProcess.h"
#include "tests/settings/e2e/WindowShot.h"
#include "tests/support/ScriptedService.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using testing::ChildWith;
using testing::ChooserItems;
using testing::kChooser;
using testing::OpenMappingPage;
using testing::SavedFile;
using testing::SavedValue;
using testing::DialogWith;
using testing::IsBlack;
using testing::IsNear;
using testing::LantrelProcess;
using testing::MainWindow;
using testing::MouseTo;
using testing::Painted;
using testing::WaitUntil;
using testing::WindowText;
using testing::ScriptedService;
using testing::ScriptedTablet;
using testing::WindowShot;

constexpr UINT kTrayNotify = 0x0465;
constexpr int kPenButton = 1047;
constexpr int kStatusLine = 1285;
constexpr int kTitle = 1050;
constexpr int kDevicePicture = 1283;

HWND ServiceWindow() { return FindWindowW(L"EVENT_MONITOR_APP", nullptr); }

std::wstring LanguageText(const wchar_t* section, const wchar_t* key) {
  const std::wstring file = ScriptedService::ProgramFolder() + L"language\\English.ini";
  wchar_t text[100] = {};
  GetPrivateProfileStringW(section, key, key, text, 100, file.c_str());
  return text;
}

LRESULT ChooserSelection(HWND main) { return SendMessageW(GetDlgItem(main, kChooser), CB_GETCURSEL, 0, 0); }

std::wstring StatusText(HWND main) {
  HWND page = ChildWith(main, kStatusLine);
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
  // Paces keys as a hand does: no other process can see when Lantrel has
  // taken them; what they do is waited for afterwards.
  Sleep(100);
}

void ClickAt(int x, int y) {
  MouseTo({x, y}, 0);
  MouseTo({x, y}, MOUSEEVENTF_LEFTDOWN);
  MouseTo({x, y}, MOUSEEVENTF_LEFTUP);
}

// Chooses the tablet a line below (VK_DOWN) or above (VK_UP) the current one
// as a user does: a click opens the chooser's list, the key moves in it and
// Return takes the line.
void ChooseTablet(HWND main, WORD key) {
  SetForegroundWindow(main);
  RECT r{};
  GetWindowRect(GetDlgItem(main, kChooser), &r);
  ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  WaitUntil(
      [] {
        HWND list = FindWindowW(L"ComboLBox", nullptr);
        return list && IsWindowVisible(list);
      },
      3000);
  PressKey(key);
  PressKey(VK_RETURN);
}

// The device picture's pixels as the screen shows them.
std::vector<uint32_t> DevicePicturePixels(HWND main) {
  return WindowShot(main).PixelsOf(GetDlgItem(main, kDevicePicture));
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

  // Choosing the second tablet shows its picture (another model's); choosing
  // the first again brings the first one's back.
  ASSERT_TRUE(WaitUntil([&] { return Painted(main); }, 5000));
  const std::vector<uint32_t> firstPicture = DevicePicturePixels(main);
  ChooseTablet(main, VK_DOWN);
  EXPECT_TRUE(WaitUntil([&] { return ChooserSelection(main) == 1 && DevicePicturePixels(main) != firstPicture; },
                        5000));
  ChooseTablet(main, VK_UP);
  EXPECT_TRUE(WaitUntil([&] { return ChooserSelection(main) == 0 && DevicePicturePixels(main) == firstPicture; },
                        5000));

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
  EXPECT_TRUE(IsWindowVisible(ChildWith(main, kStatusLine)));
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
    test::WriteFileBytes(appData.File(L"Ostvale\\config_user.xml"), testing::Hid2UserSettings(FUNC_MODE_SWITCH));
  }
  void TearDown() override { SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr); }
  std::string UserFile() { return test::ReadFileBytes(appData.File(L"Ostvale\\config_user.xml")); }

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
  // Unasked, Lantrel leaves a new taskbar alone: it has answered a message
  // sent after the taskbar came (its thread is back in its message loop).
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer), 0);
  PumpUntil([] { return false; }, 300);  // short and bounded: no call may come
  EXPECT_TRUE(StandInTaskbar::Calls().empty());

  const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  ASSERT_NE(taskbarCreated, 0u);
  for (int restart = 1; restart <= 2; ++restart) {
    SCOPED_TRACE("restart " + std::to_string(restart));
    StandInTaskbar::Calls().clear();
    // What the shell broadcasts when its taskbar has (re)started.
    PostMessageW(HWND_BROADCAST, taskbarCreated, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return !StandInTaskbar::Calls().empty(); }, 5000));
    PumpUntil([] { return false; }, 200);  // short and bounded: no second call may come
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

  // Right click on the tray icon, then the menu's last item (exit). A key
  // that reaches a loaded desktop before the menu tracks it picks the first
  // item (show), which ends nothing: the user would simply try again.
  bool ended = false;
  for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
    PostMessageW(main, kTrayNotify, 128, WM_RBUTTONUP);
    ASSERT_TRUE(WaitUntil([] { return MenuOpen(); }, 5000));
    PressKey(VK_UP);
    PressKey(VK_RETURN);
    ended = lantrel.Ended(5000);
    if (!ended) WaitUntil([] { return !MenuOpen(); }, 2000);
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(MainWindow(), nullptr);
}

// ---------------------------------------------------------------- mapping page

TEST_F(LantrelWithModeSwitchKey, MappingPageChoicesAreSentAndSaved) {
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  const std::vector<testing::ListedTablet> listed = service.List();
  ASSERT_EQ(listed.size(), 1u);
  const HWND page = OpenMappingPage(main);
  ASSERT_NE(page, nullptr);
  SavedFile userFile(appData.File(L"Ostvale\\config_user.xml"));
  auto saved = [&](const std::string& element) { return SavedValue(userFile.Now(), element); };

  // Mouse mode, then a faster mouse.
  PostMessageW(GetDlgItem(page, 1070), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return saved("TabletWorkMode") == "0"; }, 5000));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(GetDlgItem(page, 1278)); }, 2000));
  SendMessageW(GetDlgItem(page, 1278), TBM_SETPOS, TRUE, 9);
  PostMessageW(page, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(GetDlgItem(page, 1278)));
  EXPECT_TRUE(WaitUntil([&] { return saved("MouseRate") == "9"; }, 5000));

  // In mouse mode the pen moves the pointer by its own motion, farther at a
  // higher speed.
  auto pen = [&](uint8_t status, uint16_t x, uint16_t y) {
    ASSERT_TRUE(service.Play("t1", {0x02, status, static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(x >> 8),
                                    static_cast<uint8_t>(y & 0xFF), static_cast<uint8_t>(y >> 8), 0, 0, 0, 0, 0, 0}));
  };
  auto stroke = [&]() -> LONG {
    SetCursorPos(800, 500);
    pen(0xA0, 10000, 10000);
    pen(0xA0, 10000, 10000);
    pen(0xA0, 10400, 10000);
    POINT at{800, 500};
    WaitUntil([&] { return GetCursorPos(&at) && at.x != 800; }, 3000);
    pen(0xC0, 10400, 10000);
    EXPECT_NEAR(at.y, 500, 2);  // relative: no jump to where the pen is on the tablet
    return at.x - 800;
  };
  const LONG fast = stroke();
  EXPECT_GT(fast, 0);
  SendMessageW(GetDlgItem(page, 1278), TBM_SETPOS, TRUE, 2);
  PostMessageW(page, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(GetDlgItem(page, 1278)));
  EXPECT_TRUE(WaitUntil([&] { return saved("MouseRate") == "2"; }, 5000));
  const LONG slow = stroke();
  EXPECT_GT(slow, 0);
  EXPECT_LT(slow, fast);
  // Windows Ink.
  PostMessageW(GetDlgItem(page, 1045), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return saved("WindowsInk") == "1"; }, 5000));

  // The drop-downs: a choice arrives at the drop-down as its menu command.
  PostMessageW(GetDlgItem(page, 1072), WM_COMMAND, 32816, 0);  // the whole tablet
  const std::string maxY = std::to_string(listed[0].Number("maxy"));
  EXPECT_TRUE(WaitUntil([&] {
    const std::string area = saved("WorkArea");
    return SavedValue(area, "right") == std::to_string(listed[0].Number("maxx")) && SavedValue(area, "bottom") == maxY;
  }, 5000)) << userFile.Now();
  PostMessageW(GetDlgItem(page, 1071), WM_COMMAND, 32801, 0);  // Display1
  EXPECT_TRUE(WaitUntil([&] { return saved("ScreenId") != "0" && !saved("ScreenId").empty(); }, 5000))
      << userFile.Now();
  PumpUntil([] { return false; }, 500);
  SaveScreenshot(ScriptedService::ProgramFolder() + L"lantrel_mapping_page.bmp");
}

// Lantrel started with the tablet already plugged in, as after a log-on: the
// pages it shows later are made after its first paint, from the tablet it
// read at its start.
class LantrelStartedWithTablet : public LantrelWithModeSwitchKey {
 protected:
  void SetUp() override {
    BeforeServiceStarts();
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
    ASSERT_TRUE(lantrel.Start());
    ASSERT_TRUE(WaitUntil([] { return MainWindow() != nullptr; }, 20000));
    main = MainWindow();
    ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  }
};

TEST_F(LantrelStartedWithTablet, PagesShownLaterShowTheTabletReadAtStartAndSendItsChanges) {
  constexpr int kFunctionButton = 1027, kAboutButton = 1025, kStrip = 1054, kTabs = 1114;
  // The mapping page: pen mode and the right hand, as the user file holds;
  // a choice there reaches the service.
  const HWND mapping = OpenMappingPage(main);
  ASSERT_NE(mapping, nullptr);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(mapping, 1069)));
  EXPECT_EQ(SendMessageW(GetDlgItem(mapping, 1069), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(GetDlgItem(mapping, 1042), BM_GETCHECK, 0, 0), BST_CHECKED);
  SavedFile userFile(appData.File(L"Ostvale\\config_user.xml"));
  PostMessageW(GetDlgItem(mapping, 1070), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return SavedValue(userFile.Now(), "TabletWorkMode") == "0"; }, 5000));

  // The function page: the one profile, and one tab for the express keys,
  // the only keys of the model.
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(kFunctionButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(main, kFunctionButton)));
  HWND keys = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (keys = ChildWith(main, kStrip)) != nullptr && IsWindowVisible(keys); }, 5000));
  EXPECT_EQ(SendMessageW(GetDlgItem(keys, kStrip), LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(GetDlgItem(keys, kTabs), TCM_GETITEMCOUNT, 0, 0), 1);

  // The about page: connected.
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(kAboutButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(main, kAboutButton)));
  EXPECT_TRUE(WaitUntil([&] { return StatusText(main) == LanguageText(L"main_window", L"connected"); }, 5000))
      << StatusText(main);
}

BOOL CALLBACK FindWorkAreaDialog(HWND hwnd, LPARAM result) {
  if (IsWindowVisible(hwnd) && GetDlgItem(hwnd, 1158) && GetDlgItem(hwnd, 1135)) {
    *reinterpret_cast<HWND*>(result) = hwnd;
    return FALSE;
  }
  return TRUE;
}

std::wstring DialogItemText(HWND dialog, int id) {
  wchar_t text[64] = {};
  GetDlgItemTextW(dialog, id, text, 64);
  return text;
}

TEST_F(LantrelWithModeSwitchKey, TwoPenTapsSetTheTabletArea) {
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  const HWND page = OpenMappingPage(main);
  ASSERT_NE(page, nullptr);
  PostMessageW(GetDlgItem(page, 1072), WM_COMMAND, 32817, 0);  // part of the tablet
  HWND dialog = nullptr;
  DWORD lantrelThread = GetWindowThreadProcessId(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    EnumThreadWindows(lantrelThread, FindWorkAreaDialog, reinterpret_cast<LPARAM>(&dialog));
    return dialog != nullptr;
  }, 5000));
  PostMessageW(GetDlgItem(dialog, 1158), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !DialogItemText(dialog, 1159).empty(); }, 5000));
  // A tap is the tip going down and up again in range.
  auto tap = [&](uint16_t x, uint16_t y) {
    const uint8_t xl = x & 0xFF, xh = x >> 8, yl = y & 0xFF, yh = y >> 8;
    ASSERT_TRUE(service.Play("t1", {0x02, 0xA1, xl, xh, yl, yh, 0x00, 0x04, 0, 0, 0, 0}));
    ASSERT_TRUE(service.Play("t1", {0x02, 0xA0, xl, xh, yl, yh, 0x00, 0x00, 0, 0, 0, 0}));
  };
  tap(1000, 800);
  ASSERT_TRUE(WaitUntil([&] { return DialogItemText(dialog, 1159) == LanguageText(L"workarea", L"right_bottom_area"); },
                        5000));
  tap(9000, 6000);
  ASSERT_TRUE(WaitUntil([&] { return DialogItemText(dialog, 1170) == L"1000"; }, 5000));
  EXPECT_EQ(DialogItemText(dialog, 1117), L"800");
  EXPECT_EQ(DialogItemText(dialog, 1172), L"9000");
  EXPECT_EQ(DialogItemText(dialog, 1171), L"6000");
  SaveScreenshot(ScriptedService::ProgramFolder() + L"lantrel_part_of_tablet.bmp");
  PostMessageW(GetDlgItem(dialog, 1161), BM_CLICK, 0, 0);
  SavedFile userFile(appData.File(L"Ostvale\\config_user.xml"));
  EXPECT_TRUE(WaitUntil([&] {
    const std::string area = SavedValue(userFile.Now(), "WorkArea");
    return SavedValue(area, "left") == "1000" && SavedValue(area, "bottom") == "6000";
  }, 5000)) << userFile.Now();
}

// The id the service and Lantrel give the first monitor (the Xvfb screen).
uint32_t FirstMonitorId() {
  DISPLAY_DEVICEW adapter{};
  adapter.cb = sizeof adapter;
  if (!EnumDisplayDevicesW(nullptr, 0, &adapter, 0)) return 0;
  DISPLAY_DEVICEW monitor{};
  monitor.cb = sizeof monitor;
  if (!EnumDisplayDevicesW(adapter.DeviceName, 0, &monitor, 0)) return 0;
  return ComputeMonitorId(reinterpret_cast<const char16_t*>(monitor.DeviceID), 128);
}

// A pen display (the hid2 controller with a pen display's product id) whose
// user settings map it to its own monitor, the Xvfb screen.
class LantrelWithPenDisplay : public LantrelWithScriptedService {
 protected:
  void BeforeServiceStarts() override {
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", appData.Path().c_str());
    CreateDirectoryW(appData.File(L"Ostvale").c_str(), nullptr);
    const std::string id = std::to_string(FirstMonitorId());
    test::WriteFileBytes(
        appData.File(L"Ostvale\\config_user.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><QZ_6A1D_1002>"
        "<WindowsInk>0</WindowsInk><ScreenId>" + id + "</ScreenId><TabletMonitorNumber>" + id +
            "</TabletMonitorNumber><WorkOrientation>0</WorkOrientation><TabletWorkMode>1</TabletWorkMode>"
            "<MouseRate>4</MouseRate><AntiAliasing>0</AntiAliasing>"
            "<ScreenMap><left>0</left><top>0</top><right>1920</right><bottom>1080</bottom></ScreenMap>"
            "<WorkArea><left>0</left><top>0</top><right>32767</right><bottom>20000</bottom></WorkArea>"
            "</QZ_6A1D_1002></Config>\n");
  }
  void TearDown() override { SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr); }
};

struct CalibrationSearch {
  HWND found = nullptr;
};

BOOL CALLBACK FindCalibrationWindow(HWND hwnd, LPARAM param) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  if (IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_CHILD) && r.right - r.left == GetSystemMetrics(SM_CXSCREEN) &&
      r.bottom - r.top == GetSystemMetrics(SM_CYSCREEN)) {
    reinterpret_cast<CalibrationSearch*>(param)->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

TEST_F(LantrelWithPenDisplay, CalibrationTakesFiveClicksAndTheServiceKeepsTheFactors) {
  ASSERT_NE(FirstMonitorId(), 0u);
  ScriptedTablet display = ScriptedTablet::Family("d1", "hid2");
  display.Description.ProductId = 0x1002;
  ASSERT_TRUE(service.Plug(display));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  const HWND page = OpenMappingPage(main);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(GetDlgItem(page, 1218)); }, 5000));
  PostMessageW(GetDlgItem(page, 1218), BM_CLICK, 0, 0);
  CalibrationSearch search;
  const DWORD lantrelThread = GetWindowThreadProcessId(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    EnumThreadWindows(lantrelThread, FindCalibrationWindow, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  }, 5000));
  PumpUntil([] { return false; }, 300);
  SaveScreenshot(ScriptedService::ProgramFolder() + L"lantrel_calibration.bmp");
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  const int e = w / 10, g = h / 10;
  const POINT crosses[5] = {{e, g}, {e, h - g}, {w - e, h - g}, {w - e, g}, {w / 2, h / 2}};
  for (const POINT& p : crosses) ClickAt(p.x, p.y);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(search.found); }, 5000));

  // The factors reach the user file with the tablet's next save.
  PostMessageW(GetDlgItem(page, 1071), WM_COMMAND, 32801, 0);
  SavedFile userFile(appData.File(L"Ostvale\\config_user.xml"));
  EXPECT_TRUE(WaitUntil([&] {
    const std::string calibration = SavedValue(userFile.Now(), "Calibration");
    return SavedValue(calibration, "bCalibrated") == "1" && SavedValue(calibration, "kcLX").rfind("1", 0) == 0;
  }, 5000)) << userFile.Now();
}

BOOL CALLBACK FindScreenAreaDialog(HWND hwnd, LPARAM result) {
  if (IsWindowVisible(hwnd) && GetDlgItem(hwnd, 1086) && GetDlgItem(hwnd, 1146)) {
    *reinterpret_cast<HWND*>(result) = hwnd;
    return FALSE;
  }
  return TRUE;
}

TEST_F(LantrelWithModeSwitchKey, RectangleDraggedOnTheScreenThumbnailMapsThePenThere) {
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  const std::vector<testing::ListedTablet> listed = service.List();
  ASSERT_EQ(listed.size(), 1u);
  const HWND page = OpenMappingPage(main);
  ASSERT_NE(page, nullptr);
  PostMessageW(GetDlgItem(page, 1071), WM_COMMAND, 32800, 0);  // part of the desktop
  HWND dialog = nullptr;
  const DWORD lantrelThread = GetWindowThreadProcessId(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    EnumThreadWindows(lantrelThread, FindScreenAreaDialog, reinterpret_cast<LPARAM>(&dialog));
    return dialog != nullptr;
  }, 5000));
  // The whole desktop is mapped: the tracker covers the thumbnail. Its
  // bottom-right handle goes to the thumbnail's middle.
  ASSERT_TRUE(WaitUntil(
      [&] { return GetForegroundWindow() == dialog && DialogItemText(dialog, 1154) == L"1920"; }, 5000))
      << DialogItemText(dialog, 1154);
  RECT thumb{};
  GetWindowRect(GetDlgItem(dialog, 1086), &thumb);
  MouseTo({thumb.right - 3, thumb.bottom - 3}, 0);
  MouseTo({thumb.right - 3, thumb.bottom - 3}, MOUSEEVENTF_LEFTDOWN);
  const POINT middle{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  MouseTo({middle.x + 10, middle.y + 10}, 0);
  MouseTo(middle, 0);
  MouseTo(middle, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(WaitUntil([&] { return DialogItemText(dialog, 1154) != L"1920"; }, 5000));
  const int right = std::stoi(DialogItemText(dialog, 1154));
  const int bottom = std::stoi(DialogItemText(dialog, 1150));
  EXPECT_NEAR(right, 960, 20);
  EXPECT_NEAR(bottom, 540, 20);
  SaveScreenshot(ScriptedService::ProgramFolder() + L"lantrel_part_of_screen.bmp");
  PostMessageW(GetDlgItem(dialog, 1157), BM_CLICK, 0, 0);
  SavedFile userFile(appData.File(L"Ostvale\\config_user.xml"));
  ASSERT_TRUE(WaitUntil([&] { return SavedValue(userFile.Now(), "ScreenId") == "1"; }, 5000))
      << userFile.Now();

  // The pen at the tablet's middle lands at the area's middle (the first
  // report brings the pen into proximity).
  const uint16_t x = static_cast<uint16_t>(listed[0].Number("maxx") / 2);
  const uint16_t y = static_cast<uint16_t>(listed[0].Number("maxy") / 2);
  const std::vector<uint8_t> report{0x02, 0xA0, static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(x >> 8),
                                    static_cast<uint8_t>(y & 0xFF), static_cast<uint8_t>(y >> 8), 0, 0, 0, 0, 0, 0};
  SetCursorPos(5, 5);
  ASSERT_TRUE(service.Play("t1", report));
  ASSERT_TRUE(service.Play("t1", report));
  POINT cursor{};
  EXPECT_TRUE(WaitUntil([&] {
    GetCursorPos(&cursor);
    return std::abs(cursor.x - right / 2) <= 3 && std::abs(cursor.y - bottom / 2) <= 3;
  }, 5000)) << cursor.x << "," << cursor.y;
}

// The window as a user sees it in three languages, each saved as
// lantrel_look_<language>.png beside the test: the title and the device
// picture sit on the window's own picture (no black boxes or corners), and
// the texts of each language fit. Wine takes the user-interface language from
// the locale of the first process only, so each language runs from a program
// folder of its own whose language files all hold that language.
struct LookLanguage {
  const wchar_t* name;
  const wchar_t* file;
};

const wchar_t* const kLanguageFiles[] = {
    L"Chinesesimplified.ini", L"ChineseTranditional.ini", L"English.ini", L"Japanese.ini", L"German.ini",
    L"French.ini",            L"Korean.ini",              L"Russian.ini", L"Spanish.ini",  L"Italian.ini"};

// Lantrel.exe and its data files in folder, every language file a copy of
// `language`.
bool MakeProgramFolder(const std::wstring& folder, const wchar_t* language) {
  const std::wstring from = ScriptedService::ProgramFolder();
  if (!CopyFileW((from + L"Lantrel.exe").c_str(), (folder + L"\\Lantrel.exe").c_str(), FALSE)) return false;
  CreateDirectoryW((folder + L"\\res").c_str(), nullptr);
  CreateDirectoryW((folder + L"\\language").c_str(), nullptr);
  if (!CopyFileW((from + L"res\\layout_panel.xml").c_str(), (folder + L"\\res\\layout_panel.xml").c_str(), FALSE))
    return false;
  for (const wchar_t* file : kLanguageFiles) {
    if (!CopyFileW((from + L"language\\" + language).c_str(), (folder + L"\\language\\" + file).c_str(), FALSE))
      return false;
  }
  return true;
}

std::wstring LanguageFileText(const wchar_t* file, const wchar_t* section, const wchar_t* key) {
  const std::wstring path = ScriptedService::ProgramFolder() + L"language\\" + file;
  wchar_t text[100] = {};
  GetPrivateProfileStringW(section, key, L"", text, 100, path.c_str());
  return text;
}

// The four corner pixels of r (inset by `inset`) against the window's
// background just outside r: same colour within the tolerance, never black.
void ExpectCornersShowTheBackground(const WindowShot& shot, const RECT& r, int inset, const char* what) {
  const int left = r.left + inset, right = r.right - 1 - inset;
  const int top = r.top + inset, bottom = r.bottom - 1 - inset;
  const struct {
    int x, y, outsideX, outsideY;
  } corners[] = {
      {left, top, r.left - 3, top},
      {right, top, r.right + 2, top},
      {left, bottom, r.left - 3, bottom},
      {right, bottom, r.right + 2, bottom},
  };
  for (const auto& c : corners) {
    const uint32_t inside = shot.At(c.x, c.y);
    const uint32_t outside = shot.At(c.outsideX, c.outsideY);
    EXPECT_FALSE(IsBlack(inside)) << what << " corner (" << c.x << ", " << c.y << ")";
    EXPECT_TRUE(IsNear(inside, outside, 24))
        << what << " corner (" << c.x << ", " << c.y << ") " << std::hex << inside << " beside " << outside;
  }
}

// The page of the main window that is shown, or null.
HWND ShownPage(HWND main) {
  for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (wcscmp(className, L"#32770") == 0 && IsWindowVisible(child)) return child;
  }
  return nullptr;
}

bool SameShot(const WindowShot& a, const WindowShot& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

// What the window shows once nothing of it is still being drawn: two shots
// in a row the same.
WindowShot SettledShot(HWND window) {
  auto last = std::make_unique<WindowShot>(window);
  WaitUntil(
      [&] {
        auto next = std::make_unique<WindowShot>(window);
        const bool same = SameShot(*last, *next);
        last = std::move(next);
        return same;
      },
      5000);
  return std::move(*last);
}

// Each page chosen with its button as a user would, saved as
// lantrel_look_<language>_<page>.png; the pen page's key-stroke dialog too.
void SavePagesAndKeyStrokeDialog(HWND main, const std::wstring& language) {
  const struct {
    int button;
    const wchar_t* name;
  } pages[] = {{1048, L"mapping"}, {1027, L"keys"}, {1025, L"about"}, {kPenButton, L"pen"}};
  const std::wstring prefix = ScriptedService::ProgramFolder() + L"lantrel_look_" + language + L"_";
  for (const auto& page : pages) {
    SCOPED_TRACE(std::string(page.name, page.name + wcslen(page.name)));
    HWND before = ShownPage(main);
    RECT button{};
    GetWindowRect(GetDlgItem(main, page.button), &button);
    ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return ShownPage(main) && ShownPage(main) != before && Painted(main); }, 10000));
    EXPECT_TRUE(SettledShot(main).SavePng(prefix + page.name + L".png"));
  }
  // "Key-stroke" chosen for the lower pen button.
  PostMessageW(GetDlgItem(ShownPage(main), 1058), WM_COMMAND, 32786, 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (dialog = DialogWith(1129)) != nullptr && Painted(dialog); }, 10000));
  EXPECT_TRUE(SettledShot(dialog).SavePng(prefix + L"keystroke.png"));
  PostMessageW(GetDlgItem(dialog, 1118), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return DialogWith(1129) == nullptr; }, 10000));
}

// What a control of the window shows once the window is settled.
std::vector<uint32_t> ControlPixels(HWND window, int id) {
  return SettledShot(window).PixelsOf(GetDlgItem(window, id));
}

// The pointer moved there as a hand moves it, over what lies between.
void GlideTo(POINT to) {
  POINT from{};
  GetCursorPos(&from);
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    const int x = from.x + (to.x - from.x) * i / kSteps, y = from.y + (to.y - from.y) * i / kSteps;
    input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    Sleep(15);
  }
}

void ClickControl(HWND window, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(window, id), &r);
  GlideTo({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The shown page is the one that has the control.
bool PageWithShown(HWND main, int id) {
  const HWND page = ShownPage(main);
  return page && GetDlgItem(page, id) != nullptr;
}

// Two ways a page button used to stay highlighted beside the button of the
// page shown: a click whose pointer stays on the button while another page
// comes, and a click before a modal dialog took the mouse.
TEST_F(LantrelWithScriptedService, OnlyTheButtonOfThePageShownIsHighlighted) {
  constexpr int kMapButton = 1048, kFunctionButton = 1027, kAboutButton = 1025;
  constexpr int kDiagnose = 1036, kLowerPenButton = 1058, kAreaChoice = 1072;
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t2", "6a2e")));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 2; }, 10000));
  ASSERT_TRUE(WaitUntil([&] { return PageWithShown(main, kLowerPenButton) && Painted(main); }, 10000));
  SetForegroundWindow(main);
  RECT window{};
  GetWindowRect(main, &window);
  const POINT away{window.right + 20, window.bottom + 20};  // off the window
  MouseTo(away);
  const std::vector<uint32_t> penHighlighted = ControlPixels(main, kPenButton);
  const std::vector<uint32_t> mapNormal = ControlPixels(main, kMapButton);
  const std::vector<uint32_t> functionNormal = ControlPixels(main, kFunctionButton);
  const std::vector<uint32_t> aboutNormal = ControlPixels(main, kAboutButton);

  // About clicked, the pointer left resting on it; the second tablet leaves
  // and the pen page comes back.
  ClickControl(main, kAboutButton);
  ASSERT_TRUE(WaitUntil([&] { return PageWithShown(main, kDiagnose); }, 10000));
  ASSERT_TRUE(service.Unplug("t2"));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1 && PageWithShown(main, kLowerPenButton); }, 10000));
  EXPECT_EQ(ControlPixels(main, kAboutButton), aboutNormal) << "About stays highlighted beside Pen";
  EXPECT_EQ(ControlPixels(main, kPenButton), penHighlighted);

  // Mapping, the tablet area's "part of it" dialog cancelled, Keys, About.
  ClickControl(main, kMapButton);
  ASSERT_TRUE(WaitUntil([&] { return PageWithShown(main, kAreaChoice); }, 10000));
  ClickControl(ShownPage(main), kAreaChoice);
  ASSERT_TRUE(WaitUntil([] { return MenuOpen(); }, 5000));
  {
    // Its second item, "part of it", clicked.
    RECT menu{};
    GetWindowRect(FindWindowW(L"#32768", nullptr), &menu);
    GlideTo({(menu.left + menu.right) / 2, menu.top + (menu.bottom - menu.top) * 3 / 4});
    ClickAt((menu.left + menu.right) / 2, menu.top + (menu.bottom - menu.top) * 3 / 4);
  }
  HWND dialog = nullptr;
  const DWORD lantrelThread = GetWindowThreadProcessId(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    EnumThreadWindows(lantrelThread, FindWorkAreaDialog, reinterpret_cast<LPARAM>(&dialog));
    return dialog != nullptr && Painted(dialog);
  }, 5000));
  ClickControl(dialog, 1160);  // Cancel
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 5000));
  HWND before = ShownPage(main);
  ClickControl(main, kFunctionButton);
  ASSERT_TRUE(WaitUntil([&] { return ShownPage(main) && ShownPage(main) != before; }, 10000));
  ClickControl(main, kAboutButton);
  ASSERT_TRUE(WaitUntil([&] { return PageWithShown(main, kDiagnose); }, 10000));
  MouseTo(away);
  EXPECT_EQ(ControlPixels(main, kFunctionButton), functionNormal) << "Keys stays highlighted beside About";
  EXPECT_EQ(ControlPixels(main, kMapButton), mapNormal);
  EXPECT_NE(ControlPixels(main, kAboutButton), aboutNormal);
  // ... and through later page changes.
  ClickControl(main, kPenButton);
  ASSERT_TRUE(WaitUntil([&] { return PageWithShown(main, kLowerPenButton); }, 10000));
  MouseTo(away);
  EXPECT_EQ(ControlPixels(main, kFunctionButton), functionNormal);
  EXPECT_EQ(ControlPixels(main, kAboutButton), aboutNormal);
  EXPECT_EQ(ControlPixels(main, kPenButton), penHighlighted);
}

TEST(LantrelLook, TitleAndDevicePictureSitOnTheBackgroundInEnglishGermanAndChinese) {
  ScriptedService service;
  ASSERT_TRUE(service.Start());
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  const LookLanguage languages[] = {
      {L"english", L"English.ini"},
      {L"german", L"German.ini"},
      {L"chinese", L"Chinesesimplified.ini"},
  };
  for (const LookLanguage& language : languages) {
    SCOPED_TRACE(std::string(language.name, language.name + wcslen(language.name)));
    test::TempFolder folder;
    ASSERT_TRUE(MakeProgramFolder(folder.Path(), language.file));
    LantrelProcess lantrel;
    ASSERT_TRUE(lantrel.Start(L"", folder.Path() + L"\\"));
    ASSERT_TRUE(WaitUntil([] { return MainWindow() != nullptr; }, 20000));
    HWND main = MainWindow();
    ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return Painted(main); }, 10000));

    HWND title = GetDlgItem(main, kTitle);
    EXPECT_EQ(WindowText(title), LanguageFileText(language.file, L"main_window", L"title"));
    const WindowShot shot(main);
    EXPECT_TRUE(shot.SavePng(ScriptedService::ProgramFolder() + L"lantrel_look_" + language.name + L".png"));

    // The title: not one black pixel in its box, and the title bar's colour
    // at its corners.
    const RECT titleBox = shot.PlaceOf(title);
    int black = 0;
    for (int y = titleBox.top; y < titleBox.bottom; ++y)
      for (int x = titleBox.left; x < titleBox.right; ++x) black += IsBlack(shot.At(x, y));
    EXPECT_EQ(black, 0) << "black pixels behind the title";
    ExpectCornersShowTheBackground(shot, titleBox, 0, "title");

    // The device picture's rounded corners show the panel it lies on.
    HWND picture = GetDlgItem(main, kDevicePicture);
    ASSERT_TRUE(IsWindowVisible(picture));
    ExpectCornersShowTheBackground(shot, shot.PlaceOf(picture), 0, "device picture");

    SavePagesAndKeyStrokeDialog(main, language.name);

    if (language.file == std::wstring(L"English.ini")) {
      // Without a tablet the chooser is empty, and even with the focus on it
      // no selection bar shows.
      ASSERT_TRUE(service.Unplug("t1"));
      ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).empty(); }, 10000));
      HWND chooser = GetDlgItem(main, kChooser);
      EXPECT_FALSE(IsWindowEnabled(chooser));
      PostMessageW(main, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(chooser), TRUE);
      ASSERT_TRUE(WaitUntil([&] { return Painted(main); }, 10000));
      const WindowShot empty(main);
      const RECT field = empty.PlaceOf(chooser);
      const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT);
      const uint32_t highlightRgb = (highlight & 0xFF) << 16 | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
      int selected = 0;
      for (int y = field.top; y < field.bottom; ++y)
        for (int x = field.left; x < field.right; ++x) selected += empty.At(x, y) == highlightRgb;
      EXPECT_EQ(selected, 0) << "selection bar in the empty chooser";
      EXPECT_TRUE(empty.SavePng(ScriptedService::ProgramFolder() + L"lantrel_look_no_tablet.png"));
      ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
      ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
    }
  }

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

// The program the profile is for: its own process and path, its window's
// title listing the keys it received.
class WitnessProgram {
 public:
  WitnessProgram() {
    path_ = ScriptedService::ProgramFolder() + L"KeyWitness.exe";
    std::wstring command = L"\"" + path_ + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_))
      CloseHandle(info_.hThread);
    WaitUntil([this] { return (window_ = FindWindowW(L"CorvKeyWitnessApp", nullptr)) != nullptr; }, 10000);
  }
  ~WitnessProgram() {
    if (!info_.hProcess) return;
    TerminateProcess(info_.hProcess, 0);
    WaitForSingleObject(info_.hProcess, 5000);
    CloseHandle(info_.hProcess);
  }
  HWND Window() const { return window_; }
  const std::wstring& Path() const { return path_; }
  std::wstring Keys() const { return WindowText(window_); }

 private:
  std::wstring path_;
  PROCESS_INFORMATION info_{};
  HWND window_ = nullptr;
};

TEST_F(LantrelWithModeSwitchKey, ProfileAddedForAProgramSetsItsExpressKeyAndIsRemovedAgain) {
  constexpr int kFunctionButton = 1027, kStrip = 1054, kRemove = 1055, kAdd = 1056, kRestore = 1126;
  constexpr int kChooserList = 1168, kChooserOk = 1040, kKeyStrokeEdit = 1129, kKeyStrokeOk = 1120;
  WitnessProgram witness;
  ASSERT_NE(witness.Window(), nullptr);
  ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
  ASSERT_TRUE(WaitUntil([&] { return ChooserItems(main).size() == 1; }, 10000));
  // The page is made when it is first shown, if not before.
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(kFunctionButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(main, kFunctionButton)));
  HWND page = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (page = ChildWith(main, kStrip)) != nullptr && IsWindowVisible(page); }, 5000));

  // Add: the chooser lists the running witness; picked and confirmed, it
  // becomes the second profile, saved with its path.
  PostMessageW(page, WM_COMMAND, MAKEWPARAM(kAdd, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, kAdd)));
  HWND chooser = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (chooser = DialogWith(kChooserList)) != nullptr; }, 10000));
  HWND list = GetDlgItem(chooser, kChooserList);
  LRESULT line = LB_ERR;
  ASSERT_TRUE(WaitUntil(
      [&] {
        line = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"KeyWitness.exe"));
        return line != LB_ERR;
      },
      5000));
  SendMessageW(list, LB_SETCURSEL, line, 0);
  PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(kChooserList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  ASSERT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(chooser, 1111)) == witness.Path(); }, 5000))
      << ControlText(GetDlgItem(chooser, 1111));
  WindowShot(chooser).SavePng(ScriptedService::ProgramFolder() + L"..\\lantrel-select-application.png");
  PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(kChooserOk, BN_CLICKED), 0);
  HWND strip = GetDlgItem(page, kStrip);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(strip, LVM_GETITEMCOUNT, 0, 0) == 2; }, 10000));
  EXPECT_TRUE(WaitUntil([&] { return UserFile().find("KeyWitness.exe</ApplicationPath>") != std::string::npos; }, 10000));

  // Express key 0 of the new profile: a key-stroke typed in its dialog.
  HWND keys = ChildWith(page, kRestore);
  ASSERT_NE(keys, nullptr);
  PostMessageW(GetDlgItem(keys, 33000), WM_COMMAND, 32786, 0);
  HWND keyDialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (keyDialog = DialogWith(kKeyStrokeEdit)) != nullptr; }, 10000));
  PostMessageW(GetDlgItem(keyDialog, 1130), WM_COMMAND, 32821, 0);  // {CTRL}
  ASSERT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(keyDialog, kKeyStrokeEdit)) == L"{CTRL}"; }, 5000));
  PostMessageW(GetDlgItem(keyDialog, kKeyStrokeEdit), WM_CHAR, L'q', 0);
  ASSERT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(keyDialog, kKeyStrokeEdit)) == L"{CTRL}q"; }, 5000));
  PostMessageW(GetDlgItem(keyDialog, kKeyStrokeOk), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return UserFile().find("<KeyStroke>{CTRL}q</KeyStroke>") != std::string::npos; }, 10000));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(GetDlgItem(keys, 33040)) == L"{CTRL}q"; }, 5000));
  RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(300);
  WindowShot(main).SavePng(ScriptedService::ProgramFolder() + L"..\\lantrel-function-page.png");

  // The witness in front: the key plays its key-stroke there.
  SetForegroundWindow(witness.Window());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == witness.Window(); }, 5000));
  PressExpressKey0("t1");
  EXPECT_TRUE(WaitUntil([&] { return witness.Keys().find(L",81,") != std::wstring::npos; }, 10000)) << witness.Keys();
  EXPECT_NE(witness.Keys().find(L":17,"), std::wstring::npos) << witness.Keys();

  // Another program in front: the profile for all programs switches the pen
  // to the eraser, and the witness gets nothing more.
  KeyWitness other;
  SetForegroundWindow(other.Handle());
  PumpUntil([&] { return GetForegroundWindow() == other.Handle(); }, 5000);
  const std::wstring before = witness.Keys();
  HWND bar = FindWindowW(L"MsgDisplay", nullptr);
  PressExpressKey0("t1");
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(bar) && WindowText(bar) == LanguageText(L"MENU", L"erasemode"); },
                        5000));
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(witness.Keys(), before);

  // Remove: the profile goes from the strip and from the user file.
  PostMessageW(page, WM_COMMAND, MAKEWPARAM(kRemove, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, kRemove)));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(strip, LVM_GETITEMCOUNT, 0, 0) == 1; }, 10000));
  EXPECT_TRUE(WaitUntil([&] { return UserFile().find("<CurrentUseCount>1</CurrentUseCount>") != std::string::npos; },
                        10000));
  // The next time the program is in front, the profile for all programs
  // applies to it.
  SetForegroundWindow(witness.Window());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == witness.Window(); }, 5000));
  const std::wstring afterRemoval = witness.Keys();
  PressExpressKey0("t1");
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(bar) && WindowText(bar) == LanguageText(L"MENU", L"penmode"); },
                        5000));
  EXPECT_EQ(witness.Keys().find(L",81,", afterRemoval.size() - 1), std::wstring::npos) << witness.Keys();
}

}  // namespace
}  // namespace corv
