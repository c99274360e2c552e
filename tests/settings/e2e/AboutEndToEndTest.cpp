// The about page end to end: the settings application (its build with the
// system folders under a tree of the test's own) with the scripted service,
// an update read from a local web server, downloaded with progress,
// cancelled and never started unsigned, a fast download cancelled by a real
// click, and the diagnose tool repairing a wrong 64-bit and a missing 32-bit
// Wintab32, after which the pen page follows the pen again. Screenshots go
// to the build folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/settings/e2e/LantrelProcess.h"
#include "tests/settings/e2e/WindowShot.h"
#include "tests/support/AnswerWatch.h"
#include "tests/support/ScriptedService.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using testing::ChildWith;
using testing::DialogWith;
using testing::LantrelProcess;
using testing::MainWindow;
using testing::MouseTo;
using testing::Painted;
using testing::ScriptedService;
using testing::ScriptedTablet;
using testing::WaitUntil;
using testing::WindowShot;
using testing::WindowText;

constexpr int kChooser = 1176;
constexpr int kAboutButton = 1025;
constexpr int kPenButton = 1047;
// About page.
constexpr int kVersion = 1081;
constexpr int kDiagnose = 1036;
constexpr int kCheckUpdate = 1083;
constexpr int kStatusLine = 1285;
// Update dialog.
constexpr int kHeadline = 1203;
constexpr int kNotes = 1204;
constexpr int kProgress = 1276;
constexpr int kUpdate = 1205;
constexpr int kCancel = 1206;
// Diagnose tool.
constexpr int kFindings = 1198;
constexpr int kRepair = 1200;
constexpr int kClose = 1199;
// Pen page.
constexpr int kCurveBox = 1060;
constexpr int kPressureValue = 1141;

constexpr const wchar_t* kOverrideKey = L"Software\\Wine\\AppDefaults\\Lantrel.exe\\DllOverrides";
constexpr const wchar_t* kX11Key = L"Software\\Wine\\AppDefaults\\Lantrel.exe\\X11 Driver";
constexpr const wchar_t* kInstallerName = L"OstvaleDriver_Win1.0.3.1.exe";
// Large, so that a download at full speed would queue far more progress than
// the window can draw, and a slow one can be watched.
constexpr int kInstallerSize = 16 * 1024 * 1024;

std::wstring Bin() { return ScriptedService::ProgramFolder(); }
// build/win64, where the screenshots go.
std::wstring BuildFolder() { return Bin() + L"..\\"; }

std::wstring English(const wchar_t* section, const wchar_t* key) {
  wchar_t text[100] = {};
  GetPrivateProfileStringW(section, key, L"", text, 100, (Bin() + L"language\\English.ini").c_str());
  return text;
}

// The Unix path of a Windows path, for a Unix program started from here.
std::string UnixPath(const std::wstring& path) {
  using Convert = char*(CDECL*)(const wchar_t*);
  const auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return {};
  char* unix = convert(path.c_str());
  if (!unix) return {};
  std::string result = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

bool CopyInto(const std::wstring& from, const std::wstring& to) { return CopyFileW(from.c_str(), to.c_str(), FALSE); }

std::vector<std::wstring> ListLines(HWND list) {
  std::vector<std::wstring> lines;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 255) SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    lines.push_back(text);
  }
  return lines;
}

void Click(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool ProcessRuns(const wchar_t* exeName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
    found = _wcsicmp(entry.szExeFile, exeName) == 0;
  CloseHandle(snapshot);
  return found;
}

void SaveShot(HWND window, const wchar_t* name) {
  WaitUntil([&] { return Painted(window); }, 5000);
  EXPECT_TRUE(WindowShot(window).SavePng(BuildFolder() + name)) << "screenshot";
}

// Python's web server on a free local port, serving www\ of its folder (see
// throttled_http_server.py); slow until SetFast().
class WebServer {
 public:
  bool Start() {
    CreateDirectoryW(folder_.File(L"www").c_str(), nullptr);
    test::WriteFileBytes(folder_.File(L"slow"), "");
    const std::string script = UnixPath(Bin() + L"throttled_http_server.py");
    const std::string folder = UnixPath(folder_.Path());
    if (script.empty() || folder.empty()) return false;
    std::wstring command = L"\"Z:\\usr\\bin\\python3\" \"" + std::wstring(script.begin(), script.end()) + L"\" \"" +
                           std::wstring(folder.begin(), folder.end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return false;
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);
    started_ = true;
    if (!WaitUntil([&] { return test::FileExists(folder_.File(L"port.txt")); }, 15000)) return false;
    port_ = test::ReadFileBytes(folder_.File(L"port.txt"));
    return !port_.empty();
  }
  // Stops it: the server ends by itself once it sees the stop file.
  ~WebServer() {
    if (!started_) return;
    test::WriteFileBytes(folder_.File(L"stop"), "");
    WaitUntil([&] { return !test::FileExists(folder_.File(L"port.txt")); }, 5000);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + port_ + path; }
  std::wstring Served(const std::wstring& path) const { return folder_.File(L"www\\" + path); }
  void SetFast() { DeleteFileW(folder_.File(L"slow").c_str()); }
  // What the server wrote of the body of path's latest request that has
  // ended, and whether it was the whole file; false while none has ended.
  bool LastSent(const std::string& path, int64_t& bytes, bool& whole) const {
    std::istringstream log(test::ReadFileBytes(folder_.File(L"sent.log")));
    bool found = false;
    std::string served, ending;
    int64_t written = 0;
    while (log >> served >> written >> ending) {
      if (served != path) continue;
      found = true;
      bytes = written;
      whole = ending == "whole";
    }
    return found;
  }

 private:
  test::TempFolder folder_;
  bool started_ = false;
  std::string port_;
};

class AboutPageEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder: the application with its data files, its update
    // settings pointing at the local server, and the spare Wintab32 copies.
    ASSERT_TRUE(server.Start()) << "python3 web server";
    program = tree.File(L"program\\");
    for (const wchar_t* folder : {L"program", L"program\\res", L"program\\language", L"system32", L"syswow64"})
      CreateDirectoryW(tree.File(folder).c_str(), nullptr);
    ASSERT_TRUE(CopyInto(Bin() + L"LantrelScripted.exe", program + L"Lantrel.exe"));
    for (const wchar_t* file : {L"WinTab32.32.dll", L"WinTab32.64.dll", L"config_default.xml"})
      ASSERT_TRUE(CopyInto(Bin() + file, program + file)) << "missing beside the programs: " << file;
    for (const wchar_t* file : {L"layout_panel.xml", L"config_default.xml", L"config_user.xml"})
      ASSERT_TRUE(CopyInto(Bin() + L"res\\" + file, program + L"res\\" + file));
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((Bin() + L"language\\*.ini").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
      ASSERT_TRUE(CopyInto(Bin() + L"language\\" + entry.cFileName, program + L"language\\" + entry.cFileName));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    ASSERT_TRUE(test::WriteFileBytes(program + L"res\\update.ini",
                                     "manifest_url=" + server.Url("/wp-content/uploads/DriverVersion.txt") +
                                         "\r\nforum_url=https://forum.invalid/forumss/\r\n"
                                         "signer=Ostvale Technology Co., Ltd.\r\n"));

    // What the web server offers: version 1031 with two notes, and an
    // unsigned installer (large, so its download can be watched).
    CreateDirectoryW(server.Served(L"wp-content").c_str(), nullptr);
    CreateDirectoryW(server.Served(L"wp-content\\uploads").c_str(), nullptr);
    ASSERT_TRUE(test::WriteFileBytes(server.Served(L"wp-content\\uploads\\DriverVersion.txt"),
                                     "windows.LastDriverVersion=1031\n"
                                     "windows.LastDriverUrl=" + server.Url("/OstvaleDriver.exe") + "\n"
                                     "windows.LastDriverDescriptor=1. Pressure follows the pen sooner\n"
                                     "2. Repair restores both Wintab32 copies\n@endwindows\n"));
    std::string installer = test::ReadFileBytes(Bin() + L"MarkerInstaller.exe");
    ASSERT_FALSE(installer.empty());
    ASSERT_LE(installer.size(), static_cast<size_t>(kInstallerSize));
    installer.resize(kInstallerSize, '\0');
    ASSERT_TRUE(test::WriteFileBytes(server.Served(L"OstvaleDriver.exe"), installer));

    // The system folders: a damaged 64-bit copy, no 32-bit copy.
    const std::string good64 = test::ReadFileBytes(program + L"WinTab32.64.dll");
    ASSERT_GT(good64.size(), 8192u);
    damaged = good64.substr(0, 4096);
    ASSERT_TRUE(test::WriteFileBytes(tree.File(L"system32\\WinTab32.dll"), damaged));

    // The roaming folder of the program's user, where the installer goes and
    // the diagnose tool looks for the user settings file.
    wchar_t roaming[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, roaming)));
    settingsFolder = std::wstring(roaming) + L"\\Ostvale";
    hadSettingsFolder = GetFileAttributesW(settingsFolder.c_str()) != INVALID_FILE_ATTRIBUTES;
    hadUserFile = test::FileExists(settingsFolder + L"\\config_user.xml");
    installerPath = settingsFolder + L"\\" + kInstallerName;
    marker = settingsFolder + L"\\installer-ran.txt";
    DeleteFileW(installerPath.c_str());
    DeleteFileW(marker.c_str());

    // Our Wintab32, not Wine's built-in library of that name.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kOverrideKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t native[] = L"native";
    RegSetValueExW(key, L"wintab32", 0, REG_SZ, reinterpret_cast<const BYTE*>(native), sizeof native);
    RegCloseKey(key);
    // Xvfb runs no window manager, and Wine waits two seconds for one to take
    // up a window it manages whenever that window is hidden: a stall of the
    // test's making that would hide the dialog's own. Unmanaged windows hide
    // at once.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kX11Key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t no[] = L"N";
    RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(no), sizeof no);
    RegCloseKey(key);

    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", serviceData.Path().c_str());
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.Plug(ScriptedTablet::Family("t1", "hid2")));
    ASSERT_TRUE(lantrel.Start(L"--system-root=\"" + tree.Path() + L"\"", program));
    ASSERT_TRUE(WaitUntil([] { return MainWindow() != nullptr; }, 20000));
    main = MainWindow();
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(GetDlgItem(main, kChooser), CB_GETCOUNT, 0, 0) == 1; }, 10000));
  }

  void TearDown() override {
    RegDeleteKeyW(HKEY_CURRENT_USER, kOverrideKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, kX11Key);
    SetEnvironmentVariableW(L"CORV_SETTINGS_APPDATA", nullptr);
    DeleteFileW(installerPath.c_str());
    DeleteFileW(marker.c_str());
    // The roaming folder as it was.
    if (!hadUserFile) DeleteFileW((settingsFolder + L"\\config_user.xml").c_str());
    if (!hadSettingsFolder) RemoveDirectoryW(settingsFolder.c_str());
  }

  // A pen report of the hid2 family over the middle of window.
  void PlayPen(HWND window, uint8_t status, uint16_t pressure) {
    RECT r{};
    GetWindowRect(window, &r);
    const auto x = static_cast<uint16_t>((r.left + r.right) / 2 * 32767LL / GetSystemMetrics(SM_CXSCREEN));
    const auto y = static_cast<uint16_t>((r.top + r.bottom) / 2 * 20000LL / GetSystemMetrics(SM_CYSCREEN));
    ASSERT_TRUE(service.Play("t1", {0x02, status, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8),
                                    static_cast<uint8_t>(y), static_cast<uint8_t>(y >> 8),
                                    static_cast<uint8_t>(pressure), static_cast<uint8_t>(pressure >> 8), 0, 0, 0,
                                    0}));
  }
  // Presses the pen over the pen page until its pressure number moves.
  bool PenPageFollows(HWND page, DWORD timeoutMs) {
    bool moved = false;
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (int attempt = 0; !moved && GetTickCount64() < end; ++attempt) {
      PlayPen(page, 0xA1, static_cast<uint16_t>(0x0600 + 0x100 * (attempt % 2)));
      moved = WaitUntil([&] { return WindowText(GetDlgItem(page, kPressureValue)) != L"0"; }, 500);
    }
    PlayPen(page, 0xA0, 0);
    return moved;
  }

  HWND OpenAboutPage() {
    Click(main, kAboutButton);
    HWND about = ChildWith(main, kStatusLine);
    if (about) WaitUntil([&] { return IsWindowVisible(about) != FALSE; }, 5000);
    return about;
  }

  HWND OpenUpdateDialog(HWND about) {
    Click(about, kCheckUpdate);
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = DialogWith(kUpdate)) != nullptr; }, 10000);
    return dialog;
  }

  WebServer server;
  test::TempFolder tree;         // program\, system32\, syswow64\ of the test
  test::TempFolder serviceData;  // the service's settings folder
  ScriptedService service;
  LantrelProcess lantrel;
  std::wstring program;
  std::string damaged;
  std::wstring settingsFolder, installerPath, marker;
  bool hadSettingsFolder = false, hadUserFile = false;
  HWND main = nullptr;
};

TEST_F(AboutPageEndToEnd, UpdateIsOfferedDownloadedAndCancelledAndRepairBringsThePenBack) {
  // The pen page cannot load the damaged Wintab32: the pen moves nothing.
  HWND penPage = ChildWith(main, kCurveBox);
  ASSERT_NE(penPage, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(penPage) != FALSE; }, 5000));
  EXPECT_FALSE(PenPageFollows(penPage, 1000)) << "the damaged copy was loaded";

  // The about page: the version line holds no character the face lacks.
  HWND about = OpenAboutPage();
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(IsWindowVisible(about));
  const std::wstring version = WindowText(GetDlgItem(about, kVersion));
  EXPECT_EQ(version, English(L"about_window", L"versioninfo") + L"   V1.0.2.2");
  SaveShot(main, L"lantrel_about_page.png");

  // The update is offered with its notes before the language file's lines.
  HWND update = OpenUpdateDialog(about);
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(WindowText(GetDlgItem(update, kHeadline)), English(L"soft_update", L"foundnewversion") + L" V1.0.3.1");
  const std::vector<std::wstring> notes = ListLines(GetDlgItem(update, kNotes));
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(notes[0], L"1. Pressure follows the pen sooner");
  EXPECT_EQ(notes[1], L"2. Repair restores both Wintab32 copies");
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(update, kUpdate)));

  // Downloading slowly: the bar moves, the partial file grows; Cancel ends
  // the dialog and deletes the file.
  HWND bar = GetDlgItem(update, kProgress);
  Click(update, kUpdate);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(bar) && SendMessageW(bar, PBM_GETPOS, 0, 0) > 256 * 1024; },
                        15000));
  const LRESULT total = SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
  EXPECT_EQ(total, kInstallerSize);
  EXPECT_LT(SendMessageW(bar, PBM_GETPOS, 0, 0), total);
  EXPECT_TRUE(test::FileExists(installerPath));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(update, kUpdate)));
  SaveShot(update, L"lantrel_update_downloading.png");
  Click(update, kCancel);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(update); }, 10000));
  EXPECT_TRUE(WaitUntil([&] { return !test::FileExists(installerPath); }, 5000)) << "partial file left";

  // The whole installer this time, as fast as the loopback serves it: the
  // settings window answers all along. It is unsigned, so it is deleted and
  // never started.
  server.SetFast();
  update = OpenUpdateDialog(about);
  ASSERT_NE(update, nullptr);
  bar = GetDlgItem(update, kProgress);
  {
    test::AnswerWatch watch(main);
    Click(update, kUpdate);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) == kInstallerSize; }, 60000));
    watch.Stop();
    EXPECT_GT(watch.answered.load(), 0);
    EXPECT_EQ(watch.unanswered.load(), 0) << "the settings window stopped answering during the download";
  }
  EXPECT_TRUE(WaitUntil([&] { return !test::FileExists(installerPath); }, 10000)) << "unsigned installer kept";
  EXPECT_FALSE(ProcessRuns(kInstallerName));
  EXPECT_FALSE(test::FileExists(marker)) << "the unsigned installer ran";
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(update, kUpdate)));
  PostMessageW(update, WM_COMMAND, IDCANCEL, 0);  // Escape
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(update); }, 10000));

  // The diagnose tool finds the missing and the wrong copy.
  Click(about, kDiagnose);
  HWND tool = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (tool = DialogWith(kRepair)) != nullptr; }, 10000));
  HWND findings = GetDlgItem(tool, kFindings);
  ASSERT_TRUE(WaitUntil([&] { return ListLines(findings).size() == 4; }, 5000));
  std::vector<std::wstring> lines = ListLines(findings);
  EXPECT_EQ(lines[1], English(L"diagnosetool_window", L"defaultsetting_exist"));
  EXPECT_EQ(lines[2], English(L"diagnosetool_window", L"wintab_notexist"));
  EXPECT_EQ(lines[3], English(L"diagnosetool_window", L"wintab_notright"));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(tool, kRepair)));
  SaveShot(tool, L"lantrel_diagnose_found.png");

  // Repair: both copies are the shipped builds, the damaged one kept aside.
  Click(tool, kRepair);
  ASSERT_TRUE(WaitUntil(
      [&] {
        lines = ListLines(findings);
        return lines.size() == 4 && lines[3] == English(L"diagnosetool_window", L"wintab_right");
      },
      10000));
  EXPECT_EQ(lines[0], English(L"diagnosetool_window", L"usersetting_exist"));
  EXPECT_EQ(lines[2], English(L"diagnosetool_window", L"wintab_exist"));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tool, kRepair)));
  EXPECT_EQ(test::ReadFileBytes(tree.File(L"system32\\WinTab32.dll")), test::ReadFileBytes(program + L"WinTab32.64.dll"));
  EXPECT_EQ(test::ReadFileBytes(tree.File(L"system32\\WinTab32.dll.bak")), damaged);
  EXPECT_EQ(test::ReadFileBytes(tree.File(L"syswow64\\WinTab32.dll")), test::ReadFileBytes(program + L"WinTab32.32.dll"));
  SaveShot(tool, L"lantrel_diagnose_repaired.png");
  Click(tool, kClose);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(tool); }, 10000));

  // The pen page loaded the repaired copy: the pen moves its pressure again.
  Click(main, kPenButton);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(penPage) != FALSE; }, 5000));
  EXPECT_TRUE(PenPageFollows(penPage, 10000));
}

// A large installer as fast as the loopback serves it, and a real click on
// Cancel while the bar moves: the dialog closes at once, the window answers
// all along, and the transfer stops: the server writes little more than what
// had arrived (what the sockets still held). The partial file is deleted and
// nothing is started; opening the dialog again offers the download afresh.
TEST_F(AboutPageEndToEnd, CancelClosesTheDialogAtOnceAndStopsTheTransfer) {
  constexpr int64_t kLargeSize = 64 * 1024 * 1024;
  std::string installer = test::ReadFileBytes(Bin() + L"MarkerInstaller.exe");
  ASSERT_FALSE(installer.empty());
  installer.resize(kLargeSize, '\0');
  ASSERT_TRUE(test::WriteFileBytes(server.Served(L"OstvaleDriver.exe"), installer));
  installer.clear();
  server.SetFast();

  HWND about = OpenAboutPage();
  ASSERT_NE(about, nullptr);
  HWND update = OpenUpdateDialog(about);
  ASSERT_NE(update, nullptr);
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(update, kUpdate)));
  HWND bar = GetDlgItem(update, kProgress);
  RECT button{};
  GetWindowRect(GetDlgItem(update, kCancel), &button);
  const POINT cancel{(button.left + button.right) / 2, (button.top + button.bottom) / 2};

  // The button is pressed before the download starts and let go once the
  // bar moves, so that the click lands mid-download however fast it runs.
  MouseTo(cancel);
  MouseTo(cancel, MOUSEEVENTF_LEFTDOWN);
  Click(update, kUpdate);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) >= 1024 * 1024; }, 15000));
  const int64_t arrived = SendMessageW(bar, PBM_GETPOS, 0, 0);
  ASSERT_LT(arrived, kLargeSize) << "the download ended before the click";
  int64_t sent = 0;
  bool whole = false;
  {
    test::AnswerWatch watch(main);
    const ULONGLONG clicked = GetTickCount64();
    MouseTo(cancel, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(update); }, 30000));
    const ULONGLONG closedMs = GetTickCount64() - clicked;  // with the pointer's pacing
    // Until the server has let go of the download, as the window must answer
    // while the transfer winds down.
    EXPECT_TRUE(WaitUntil([&] { return server.LastSent("/OstvaleDriver.exe", sent, whole); }, 30000));
    watch.Stop();
    EXPECT_LT(closedMs, 1500u) << "the dialog waited for the download";
    EXPECT_GT(watch.answered.load(), 0);
    EXPECT_EQ(watch.unanswered.load(), 0) << "the settings window stopped answering after the click";
    std::printf("cancelled at %lld of %lld bytes: the dialog closed %llu ms after the click; the server wrote "
                "%lld bytes after it; the slowest answer took %llu ms\n",
                static_cast<long long>(arrived), static_cast<long long>(kLargeSize), closedMs,
                static_cast<long long>(sent - arrived), watch.longestMs.load());
  }
  EXPECT_FALSE(whole) << "the server sent the whole file";
  EXPECT_LT(sent - arrived, kLargeSize / 4) << "the transfer went on after the click";
  EXPECT_TRUE(WaitUntil([&] { return !test::FileExists(installerPath); }, 10000)) << "partial file left";
  EXPECT_FALSE(ProcessRuns(kInstallerName));
  EXPECT_FALSE(test::FileExists(marker)) << "the cancelled installer ran";

  update = OpenUpdateDialog(about);
  ASSERT_NE(update, nullptr);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(update, kUpdate)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(update, kProgress)));
  PostMessageW(update, WM_COMMAND, IDCANCEL, 0);  // Escape
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(update); }, 10000));
}

}  // namespace
}  // namespace corv
