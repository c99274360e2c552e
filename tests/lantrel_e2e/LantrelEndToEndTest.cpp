// Lantrel processes with the service: start-up, tablets arriving and
// leaving, the message bar, a second copy and the tray menu's exit.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "service/OsdText.h"
#include "tests/support/ScriptedService.h"

namespace corv {
namespace {

using testing::ScriptedService;
using testing::ScriptedTablet;

// The tests post this message with WM_RBUTTONUP in lParam to imitate a right click on the tray
// icon.
constexpr UINT kTrayNotify = 0x0465;
constexpr int kChooser = 1176;
constexpr int kPenButton = 1047;
constexpr int kStatusLine = 1285;

// Polls every 50 ms and returns as soon as the condition holds. The condition is tested before the
// clock, so one that comes true during the last sleep still counts, and the call can last slightly
// longer than timeoutMs.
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

// The key doubles as the default, so a missing file or entry gives the key itself instead of an
// empty string. Texts over 99 units are cut.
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
  // The zero timeout asks whether the process still runs, without waiting. TerminateProcess only
  // starts the end, so the second wait lets the windows disappear before the next test looks for
  // them by class.
  ~LantrelProcess() {
    if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_, 1);
      WaitForSingleObject(process_, 5000);
    }
    if (process_) CloseHandle(process_);
  }
  // Needs a successful Start, since waiting on a null handle fails and reads as not ended. A
  // timeout of 0 tests the present state.
  bool Ended(DWORD timeoutMs) const { return WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0; }

 private:
  HANDLE process_ = nullptr;
};

// Reads the list from the other process; Windows copies the text across for these standard combo
// box messages. An item of 127 units or more does not fit with its terminator and is returned as
// an empty string, so the size still equals the item count. Without a chooser the list is empty.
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

// GetDlgItem looks at direct children, so the page is recognised as the window that directly holds
// the status line. FALSE ends the enumeration at the first match.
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

// Widens byte by byte, which is right for ASCII text but not for multi-byte UTF-8.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Copies the primary screen into a 24-bit bitmap and writes it as a BMP file. A file that cannot
// be created is skipped without failing the test.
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
  // BMP rows are padded to a multiple of four bytes: 1366 pixels take 4098 bytes, so the stride is
  // 4100. The positive height above makes the rows run bottom-up, as they do in the file, so the
  // bits can be written unchanged.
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

// The input goes to whichever window receives the keyboard, so the menu must be open first. The
// pause lets the key take effect before the next one.
void PressKey(WORD key) {
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = key;
  inputs[1] = inputs[0];
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
  Sleep(100);
}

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
  // Lantrel launched the service, so the test has no handle to it and finds the process through
  // its window. Left running, it would fail the check at the top of this test on the next run.
  GetWindowThreadProcessId(ServiceWindow(), &serviceProcessId);
  if (HANDLE service = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, serviceProcessId)) {
    TerminateProcess(service, 0);
    WaitForSingleObject(service, 5000);
    CloseHandle(service);
  }
}

// Starts each test with a running service, no tablet and Lantrel settled on its about page. The
// service comes first, so that Lantrel finds one and need not start its own. Members are destroyed
// in reverse order, which ends Lantrel before the service object goes.
class LantrelWithScriptedService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(lantrel.Start());
    ASSERT_TRUE(WaitUntil([] { return MainWindow() != nullptr; }, 20000));
    main = MainWindow();
    disconnected = LanguageText(L"main_window", L"disconnected");
    ASSERT_TRUE(WaitUntil([&] { return StatusText(main) == disconnected; }, 10000));
  }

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
  // The click is posted because a sent message returns only after its handler, which may run for
  // as long as the menu is open.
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

TEST_F(LantrelWithScriptedService, OnScreenTextShowsOnTheMessageBar) {
  HWND bar = FindWindowW(L"MsgDisplay", nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(IsWindowVisible(bar));
  // What the service sends when a key switches the pen to the eraser.
  ASSERT_TRUE(SendOsdText(u"erasemode"));
  // Checked without waiting, so the bar has to be visible by the time SendOsdText returns.
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_EQ(WindowText(bar), LanguageText(L"MENU", L"erasemode"));
  SaveScreenshot(ScriptedService::ProgramFolder() + L"lantrel_message_bar.bmp");
  // Gone again a second later.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(bar); }, 3000));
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
  // A freshly opened menu has no item highlighted: the first Down selects the first item and the
  // second Down the second.
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_TRUE(lantrel.Ended(10000));
  EXPECT_EQ(MainWindow(), nullptr);
}

}  // namespace
}  // namespace corv
