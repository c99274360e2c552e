// The about page's shell under Wine: MD5 through CryptoAPI, the diagnose
// tool repairing a folder tree of the test's own, and the update dialog
// downloading from a local HTTP server with cancel and the signature gate.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "settings/core/DeviceMirror.h"
#include "settings/display/MonitorTables.h"
#include "settings/pages/about/AboutSettingDlg.h"
#include "settings/pages/about/DiagnoseToolDlg.h"
#include "settings/pages/about/FileDigest.h"
#include "settings/pages/about/InstallerDownload.h"
#include "settings/pages/about/SoftUpdateDlg.h"
#include "tests/settings/ui/WineUiEnvironment.h"
#include "settings/ui/UiText.h"
#include "settings/ui/skin/PngResource.h"
#include "tests/settings/core/FakeSettingsLink.h"
#include "tests/support/AnswerWatch.h"
#include "shared/win/ScopedHandle.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

using test::FileExists;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Saves what the screen shows of a window as <name>.png in the build folder
// (beside bin/), for a look at the result.
void SaveWindowShot(HWND window, const wchar_t* name) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
  test::PumpUntil(150, [] { return false; });
  RECT r;
  GetWindowRect(window, &r);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  {
    CLSID png{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    Gdiplus::Bitmap shot(bitmap, nullptr);
    shot.Save((ui::AppFolder() + L"\\..\\" + name + L".png").c_str(), &png, nullptr);
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

class TestHost : public PageHost {
 public:
  SettingsLinkCalls& Link() override { return link; }
  MonitorTables& Monitors() override { return monitors; }
  DeviceMirror* CurrentDevice() override { return nullptr; }
  test::FakeSettingsLink link;
  MonitorTables monitors;
};

TEST(AboutPage, ShowsVersionNoticeAndConnectionState) {
  TestHost host;
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 534, nullptr, nullptr,
                                nullptr, nullptr);
  {
    CAboutSettingDlg about(host);
    ASSERT_TRUE(about.CreateModeless(parent));
    ShowWindow(about.Handle(), SW_SHOW);
    wchar_t text[128] = {};
    GetWindowTextW(about.Item(CAboutSettingDlg::kVersion), text, 128);
    EXPECT_EQ(std::wstring(text), ui::LoadUiText(L"about_window", L"versioninfo") + L"   V1.0.2.2");
    // Nothing the caption would draw as a box (a tab has no glyph).
    for (const wchar_t* c = text; *c; ++c) EXPECT_GE(*c, L' ') << "control character in the version line";
    GetWindowTextW(about.Item(CAboutSettingDlg::kNotice), text, 128);
    EXPECT_EQ(std::wstring(text), ui::LoadUiText(L"about_window", L"copyright"));
    EXPECT_FALSE(IsWindowVisible(about.Item(CAboutSettingDlg::kCheckUpdate)));
    EXPECT_FALSE(IsWindowEnabled(about.Item(CAboutSettingDlg::kForum)));
    about.SetConnectionStatus(false, L"No tablet connected");
    EXPECT_FALSE(about.Connected());
    about.SetConnectionStatus(true, L"Tablet connected");
    EXPECT_TRUE(about.Connected());
    GetWindowTextW(about.Item(CAboutSettingDlg::kStatusLine), text, 128);
    EXPECT_EQ(std::wstring(text), L"Tablet connected");
    // Centred: left = page width / 2 - control width / 2.
    RECT page, line;
    GetClientRect(about.Handle(), &page);
    GetWindowRect(about.Item(CAboutSettingDlg::kDiagnose), &line);
    MapWindowPoints(nullptr, about.Handle(), reinterpret_cast<POINT*>(&line), 2);
    EXPECT_EQ(line.left, page.right / 2 - (line.right - line.left) / 2);
    SaveWindowShot(parent, L"about-page");
    DestroyWindow(about.Handle());
  }
  DestroyWindow(parent);
}

TEST(FileDigest, Rfc1321Vectors) {
  const struct {
    const char* text;
    const wchar_t* digest;
  } vectors[] = {
      {"", L"D41D8CD98F00B204E9800998ECF8427E"},
      {"a", L"0CC175B9C0F1B6A831C399E269772661"},
      {"abc", L"900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", L"F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", L"C3FCD3D76192E4007DFB496CCA67E13B"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       L"57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  test::TempFolder folder;
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.text);
    std::wstring digest;
    ASSERT_TRUE(ComputeMd5(v.text, strlen(v.text), digest));
    EXPECT_EQ(digest, v.digest);
    ASSERT_TRUE(WriteFileBytes(folder.File(L"v.bin"), v.text));
    ASSERT_TRUE(ComputeFileMd5(folder.File(L"v.bin"), digest));
    EXPECT_EQ(digest, v.digest);
  }
  std::wstring digest = L"stale";
  EXPECT_FALSE(ComputeFileMd5(folder.File(L"missing.bin"), digest));
  EXPECT_TRUE(digest.empty());
}

// A folder tree that stands for an installation: program folder, user
// settings folder and both system folders.
struct InstallTree {
  test::TempFolder root;
  InstallFolders folders;
  InstallTree() {
    folders.windows64 = true;
    folders.programFolder = root.File(L"program");
    folders.userSettingsFolder = root.File(L"appdata");
    folders.systemFolder = root.File(L"system32");
    folders.systemFolder32 = root.File(L"syswow64");
    for (const std::wstring& dir : {folders.programFolder, folders.programFolder + L"\\res",
                                    folders.userSettingsFolder, folders.systemFolder, folders.systemFolder32})
      CreateDirectoryW(dir.c_str(), nullptr);
    WriteFileBytes(folders.Source32(), "wintab build 32");
    WriteFileBytes(folders.Source64(), "wintab build 64");
    WriteFileBytes(folders.ShippedUserFile(), "<user/>");
    WriteFileBytes(folders.ShippedFactoryFile(), "<factory/>");
    WriteFileBytes(folders.FactoryFile(), "<factory/>");
    WriteFileBytes(folders.UserFile(), "<mine/>");
    WriteFileBytes(folders.Wintab32(), "wintab build 32");
    WriteFileBytes(folders.Wintab64(), "wintab build 64");
  }
  ~InstallTree() {
    for (const std::wstring& file :
         {folders.Source32(), folders.Source64(), folders.ShippedUserFile(), folders.ShippedFactoryFile(),
          folders.FactoryFile(), folders.UserFile(), folders.Wintab32(), folders.Wintab64(),
          folders.Wintab32() + L".bak", folders.Wintab64() + L".bak"})
      DeleteFileW(file.c_str());
    for (const std::wstring& dir : {folders.programFolder + L"\\res", folders.programFolder,
                                    folders.userSettingsFolder, folders.systemFolder, folders.systemFolder32})
      RemoveDirectoryW(dir.c_str());
  }
};

std::vector<COLORREF> LineColors(CDiagnoseToolDlg& tool) {
  std::vector<COLORREF> colors;
  HWND list = tool.Item(CDiagnoseToolDlg::kList);
  ui::CCustomListBox* box = static_cast<ui::CCustomListBox*>(ui::Window::FromHandle(list));
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) colors.push_back(box->LineColor(i));
  return colors;
}

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(DiagnoseTool, RepairsAWrong64BitCopyAndAMissing32BitCopy) {
  InstallTree tree;
  WriteFileBytes(tree.folders.Wintab64(), "another driver's wintab");
  DeleteFileW(tree.folders.Wintab32().c_str());
  WriteFileBytes(tree.folders.Wintab64() + L".bak", "older backup");

  CDiagnoseToolDlg tool(tree.folders);
  ASSERT_TRUE(tool.CreateModeless(nullptr));
  ShowWindow(tool.Handle(), SW_SHOW);
  EXPECT_EQ(LineColors(tool), (std::vector<COLORREF>{kBlack, kBlack, kRed, kRed}));
  EXPECT_TRUE(IsWindowEnabled(tool.Item(CDiagnoseToolDlg::kRepair)));
  SaveWindowShot(tool.Handle(), L"diagnose-found");

  SendMessageW(tool.Handle(), WM_COMMAND, CDiagnoseToolDlg::kRepair, 0);
  EXPECT_EQ(LineColors(tool), (std::vector<COLORREF>{kBlack, kBlack, kBlack, kBlack}));
  EXPECT_FALSE(IsWindowEnabled(tool.Item(CDiagnoseToolDlg::kRepair)));
  EXPECT_EQ(ReadFileBytes(tree.folders.Wintab64()), "wintab build 64");
  EXPECT_EQ(ReadFileBytes(tree.folders.Wintab32()), "wintab build 32");
  // The wrong copy survives as the backup, replacing the older one; a copy
  // that was missing leaves no backup.
  EXPECT_EQ(ReadFileBytes(tree.folders.Wintab64() + L".bak"), "another driver's wintab");
  EXPECT_FALSE(FileExists(tree.folders.Wintab32() + L".bak"));
  EXPECT_TRUE(tool.Replaced()) << "the 64-bit copy is the one this program loads";
  SaveWindowShot(tool.Handle(), L"diagnose-repaired");
  DestroyWindow(tool.Handle());
}

TEST(DiagnoseTool, RestoresSettingsFilesFromTheShippedOnes) {
  InstallTree tree;
  DeleteFileW(tree.folders.UserFile().c_str());
  DeleteFileW(tree.folders.FactoryFile().c_str());
  CDiagnoseToolDlg tool(tree.folders);
  ASSERT_TRUE(tool.CreateModeless(nullptr));
  EXPECT_EQ(LineColors(tool), (std::vector<COLORREF>{kRed, kRed, kBlack, kBlack}));
  SendMessageW(tool.Handle(), WM_COMMAND, CDiagnoseToolDlg::kRepair, 0);
  EXPECT_EQ(ReadFileBytes(tree.folders.UserFile()), "<user/>");
  EXPECT_EQ(ReadFileBytes(tree.folders.FactoryFile()), "<factory/>");
  EXPECT_FALSE(tool.Replaced());
  DestroyWindow(tool.Handle());
}

TEST(DiagnoseTool, AFailedCopyKeepsTheInstalledWintab) {
  InstallTree tree;
  WriteFileBytes(tree.folders.Wintab64(), "old");
  DeleteFileW(tree.folders.Source64().c_str());
  EXPECT_FALSE(InstallFileCopy(tree.folders.Source64(), tree.folders.Wintab64(), tree.folders.Wintab64() + L".bak"));
  EXPECT_EQ(ReadFileBytes(tree.folders.Wintab64()), "old");
  EXPECT_FALSE(FileExists(tree.folders.Wintab64() + L".new"));
}

// An HTTP server on 127.0.0.1 that serves one body in three pieces (the
// header, the first half of the body, the second half) and, while asked to,
// holds back the later ones, serving other requests meanwhile.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::string body) : body_(std::move(body)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // a free port
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 4);
    thread_ = std::thread([this] { Serve(); });
  }
  // Connections still held back end without their later pieces.
  ~LocalHttpServer() {
    stop_ = true;
    thread_.join();
    closesocket(listener_);
    WSACleanup();
  }
  std::wstring Url(const wchar_t* path) const {
    return L"http://127.0.0.1:" + std::to_wstring(port_) + path;
  }
  static constexpr int kPieces = 3;
  // How many of the pieces go out now; held back connections get the rest
  // as it rises.
  std::atomic<int> pieces{kPieces};
  std::atomic<int> requests{0};
  // Requests that came while another was held back.
  std::atomic<int> requestsWhileHeld{0};

 private:
  struct Client {
    SOCKET socket;
    int sent;  // pieces
  };
  void Serve() {
    std::vector<Client> held;  // their last piece not sent yet
    while (!stop_) {
      for (Client& client : held) SendUpTo(client, pieces);
      held.erase(std::remove_if(held.begin(), held.end(), [](const Client& c) { return c.sent == kPieces; }),
                 held.end());
      fd_set ready;
      FD_ZERO(&ready);
      FD_SET(listener_, &ready);
      timeval tick{0, 10 * 1000};
      if (select(0, &ready, nullptr, nullptr, &tick) != 1) continue;
      SOCKET socket = accept(listener_, nullptr, nullptr);
      if (socket == INVALID_SOCKET) break;
      ++requests;
      if (!held.empty()) ++requestsWhileHeld;
      char request[2048];
      recv(socket, request, sizeof request, 0);
      Client client{socket, 0};
      SendUpTo(client, pieces);
      if (client.sent < kPieces) held.push_back(client);  // a server stalled on purpose
    }
    for (const Client& client : held) End(client.socket);
  }
  // Sends the pieces up to count; the last one ends the connection.
  void SendUpTo(Client& client, int count) {
    const size_t half = body_.size() / 2;
    for (; client.sent < count; ++client.sent) {
      if (client.sent == 0) {
        const std::string header = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                   std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n";
        send(client.socket, header.data(), static_cast<int>(header.size()), 0);
      } else if (client.sent == 1) {
        send(client.socket, body_.data(), static_cast<int>(half), 0);
      } else {
        send(client.socket, body_.data() + half, static_cast<int>(body_.size() - half), 0);
      }
    }
    if (client.sent == kPieces) End(client.socket);
  }
  static void End(SOCKET socket) {
    shutdown(socket, SD_BOTH);
    closesocket(socket);
  }
  std::string body_;
  std::atomic<bool> stop_{false};
  SOCKET listener_ = INVALID_SOCKET;
  uint16_t port_ = 0;
  std::thread thread_;
};

// Stands in for the system's check: records what it was given, answers
// with verdict and, while held, takes as long as the test wants (the
// system's check hashes the whole file and builds the certificate chain,
// which can take seconds).
class RecordingTrust : public InstallerTrust {
 public:
  bool IsTrusted(const std::wstring& path, const std::wstring& signer) override {
    sawFile = FileExists(path);
    sawBytes = static_cast<int64_t>(ReadFileBytes(path).size());
    lastSigner = signer;
    ++calls;
    SetEvent(checking.get());
    WaitForSingleObject(released.get(), 10000);
    return verdict;
  }
  void Hold() { ResetEvent(released.get()); }
  void Release() { SetEvent(released.get()); }
  std::atomic<bool> verdict{false};
  std::atomic<int> calls{0};
  std::atomic<bool> sawFile{false};
  std::atomic<int64_t> sawBytes{-1};
  std::wstring lastSigner;
  ScopedHandle checking{CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // a check has begun

 private:
  ScopedHandle released{CreateEventW(nullptr, TRUE, TRUE, nullptr)};
};

// The installers the dialog started, in place of the shell's "open".
struct StartedInstallers {
  std::atomic<int> count{0};
  std::wstring last;
};

struct UpdateFixture {
  // No download outlives the test's folder and server.
  ~UpdateFixture() {
    trust->Release();
    EndInstallerDownloads(10000);
  }
  test::TempFolder folder;
  std::shared_ptr<RecordingTrust> trust = std::make_shared<RecordingTrust>();
  std::shared_ptr<StartedInstallers> started = std::make_shared<StartedInstallers>();
  CSoftUpdate dialog{trust, [started = started](const std::wstring& path) {
                       started->last = path;
                       ++started->count;
                       return true;
                     }};
  UpdateOffer Offer(const std::wstring& url) {
    UpdateOffer offer;
    offer.ownVersion = 1022;
    offer.latestVersion = 1031;
    offer.installerUrl = std::string(url.begin(), url.end());
    offer.notes = "2. Second\n1. First\n";
    offer.signer = L"Maker";
    offer.downloadFolder = folder.Path();
    return offer;
  }
};

std::wstring ListLine(HWND list, int index) {
  wchar_t text[256] = {};
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

// A newer version is always shown with its notes first; the download is
// offered only when there is an installer to fetch and a maker to check it
// against, and a missing maker is explained.
TEST(UpdateDialog, ShowsANewerVersionAndOffersItOnlyWhenItCanBeInstalled) {
  const struct {
    const char* name;
    int32_t latest;
    bool url;
    bool signer;
    bool offered;
    const wchar_t* shot;
  } cases[] = {
      {"installable", 1031, true, true, true, nullptr},
      {"no installer address", 1031, false, true, false, L"update-no-installer"},
      {"no maker to check against", 1031, true, false, false, L"update-no-signer"},
      {"up to date", 1022, true, true, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateFixture f;
    UpdateOffer offer = f.Offer(L"http://127.0.0.1:1/setup.exe");
    offer.latestVersion = c.latest;
    if (!c.url) offer.installerUrl.clear();
    if (!c.signer) offer.signer.clear();
    f.dialog.SetOffer(offer);
    ASSERT_TRUE(f.dialog.CreateModeless(nullptr));
    ShowWindow(f.dialog.Handle(), SW_SHOW);
    wchar_t headline[128] = {};
    GetDlgItemTextW(f.dialog.Handle(), CSoftUpdate::kHeadline, headline, 128);
    HWND list = f.dialog.Item(CSoftUpdate::kNotes);
    if (c.latest > offer.ownVersion) {
      EXPECT_EQ(std::wstring(headline), ui::LoadUiText(L"soft_update", L"foundnewversion") + L" V1.0.3.1");
      EXPECT_EQ(ListLine(list, 0), L"1. First");
      EXPECT_EQ(ListLine(list, 1), L"2. Second");
    } else {
      EXPECT_EQ(std::wstring(headline), ui::LoadUiText(L"soft_update", L"lastestversion"));
      EXPECT_NE(ListLine(list, 0), L"1. First");
    }
    EXPECT_EQ(IsWindowEnabled(f.dialog.Item(CSoftUpdate::kUpdate)) != FALSE, c.offered);
    EXPECT_FALSE(IsWindowVisible(f.dialog.Item(CSoftUpdate::kProgress)));
    HWND why = f.dialog.Item(CSoftUpdate::kCannotInstall);
    EXPECT_EQ(IsWindowVisible(why) != FALSE, !c.signer);
    if (!c.signer) {
      wchar_t text[128] = {};
      GetWindowTextW(why, text, 128);
      EXPECT_EQ(std::wstring(text), ui::LoadUiText(L"soft_update", L"nosigner"));
      EXPECT_FALSE(std::wstring(text).empty());
    }
    if (c.shot) SaveWindowShot(f.dialog.Handle(), c.shot);
    DestroyWindow(f.dialog.Handle());
  }
}

// Has a server that holds back part of the file send the rest when the test
// says so, and after a while in any case, so that a dialog that wrongly
// waits for its download cannot hang the test.
class ServerRelease {
 public:
  explicit ServerRelease(LocalHttpServer& server)
      : thread_([this, &server] {
          WaitForSingleObject(now_.get(), 5000);
          server.pieces = LocalHttpServer::kPieces;
        }) {}
  ~ServerRelease() { Now(); }
  void Now() {
    SetEvent(now_.get());
    if (thread_.joinable()) thread_.join();
  }

 private:
  ScopedHandle now_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::thread thread_;
};

// Starts a download from a server that stalls halfway and waits until the
// first half has arrived: the download is then inside a read that only the
// server can end.
void StartStalledDownload(CSoftUpdate& dialog) {
  SendMessageW(dialog.Handle(), WM_COMMAND, CSoftUpdate::kUpdate, 0);
  HWND progress = dialog.Item(CSoftUpdate::kProgress);
  ASSERT_TRUE(test::PumpUntil(10000, [&] { return SendMessageW(progress, PBM_GETPOS, 0, 0) >= 32 * 1024; }));
}

// Cancel closes the dialog at once, also while the download is inside a read
// that only the server can end; the download then stops by itself, deletes
// its file and starts nothing. Opening the dialog again meanwhile does not
// revive it, and a download started there waits for it instead of writing
// the same file beside it.
TEST(UpdateDialog, CancelClosesAtOnceAndADownloadStartedAgainWaitsForTheCancelledOne) {
  constexpr int64_t kSize = 64 * 1024;
  LocalHttpServer server(std::string(kSize, 'x'));
  server.pieces = 2;  // the header and the first half
  UpdateFixture f;
  f.dialog.SetOffer(f.Offer(server.Url(L"/setup.exe")));
  // Not shown: without a window manager (Xvfb) Wine takes two seconds to
  // hide a window it manages, which would hide what is measured here.
  ASSERT_TRUE(f.dialog.CreateModeless(nullptr));
  ASSERT_NO_FATAL_FAILURE(StartStalledDownload(f.dialog));
  HWND progress = f.dialog.Item(CSoftUpdate::kProgress);
  EXPECT_EQ(SendMessageW(progress, PBM_GETRANGE, FALSE, 0), kSize) << "length from Content-Length";
  EXPECT_TRUE(GetWindowLongW(progress, GWL_STYLE) & WS_VISIBLE) << "the bar is shown";
  EXPECT_FALSE(IsWindowEnabled(f.dialog.Item(CSoftUpdate::kUpdate))) << "one download at a time";
  EXPECT_TRUE(FileExists(f.dialog.InstallerPath()));

  ServerRelease release(server);
  const ULONGLONG start = GetTickCount64();
  SendMessageW(f.dialog.Handle(), WM_COMMAND, IDCANCEL, 0);  // Escape
  EXPECT_LT(GetTickCount64() - start, 1000u) << "closing waited for the download";
  EXPECT_TRUE(f.dialog.Ended()) << "Escape left the dialog open";
  EXPECT_EQ(f.dialog.Result(), IDCANCEL);
  DestroyWindow(f.dialog.Handle());

  // Opened again while the cancelled download is still in its read.
  ASSERT_TRUE(f.dialog.CreateModeless(nullptr));
  EXPECT_TRUE(IsWindowEnabled(f.dialog.Item(CSoftUpdate::kUpdate)));
  SendMessageW(f.dialog.Handle(), WM_COMMAND, CSoftUpdate::kUpdate, 0);
  EXPECT_FALSE(IsWindowEnabled(f.dialog.Item(CSoftUpdate::kUpdate)));

  // The server lets go: the cancelled download ends without taking the rest,
  // then the new one fetches the whole file, which is checked once.
  release.Now();
  EXPECT_TRUE(test::PumpUntil(10000, [&] { return f.trust->calls > 0; }));
  EXPECT_TRUE(EndInstallerDownloads(10000));
  EXPECT_EQ(f.trust->calls, 1) << "the cancelled download went on";
  EXPECT_EQ(f.trust->sawBytes, kSize);
  EXPECT_EQ(server.requests, 2);
  EXPECT_EQ(server.requestsWhileHeld, 0) << "a second download beside the cancelled one";
  EXPECT_FALSE(FileExists(f.dialog.InstallerPath()));
  DestroyWindow(f.dialog.Handle());
}

// The about page going away frees the dialog while its download is inside a
// read: that waits for nothing, and the download, which holds nothing of the
// dialog, ends by itself once the server lets go. The program's end waits
// for it only as long as it says.
TEST(UpdateDialog, NeitherTheDialogGoingAwayNorTheProgramsEndWaitsForAStuckDownload) {
  LocalHttpServer server(std::string(64 * 1024, 'x'));
  server.pieces = 2;  // the header and the first half
  UpdateFixture f;
  auto dialog = std::make_unique<CSoftUpdate>(f.trust);
  dialog->SetOffer(f.Offer(server.Url(L"/setup.exe")));
  const std::wstring path = dialog->InstallerPath();
  ASSERT_TRUE(dialog->CreateModeless(nullptr));
  ASSERT_NO_FATAL_FAILURE(StartStalledDownload(*dialog));

  ServerRelease release(server);
  ULONGLONG start = GetTickCount64();
  dialog.reset();
  EXPECT_LT(GetTickCount64() - start, 1000u) << "freeing the dialog waited for the download";
  start = GetTickCount64();
  EXPECT_FALSE(EndInstallerDownloads(300)) << "the download ended before the server let go";
  EXPECT_LT(GetTickCount64() - start, 2000u) << "the program's end waited past its limit";
  EXPECT_TRUE(FileExists(path));

  release.Now();
  EXPECT_TRUE(EndInstallerDownloads(10000));
  EXPECT_FALSE(FileExists(path)) << "partial file left";
  EXPECT_EQ(f.trust->calls, 0);
}

// A trusted installer starts once its check ends, unless a Cancel of the
// dialog or the program's end came while it was checked: then nothing starts
// and the file goes, as with any cancel.
TEST(UpdateDialog, ACancelDuringTheSignatureCheckStartsNothing) {
  enum class CancelBy { Nothing, Dialog, ProgramsEnd };
  const struct {
    const char* name;
    CancelBy cancel;
  } cases[] = {
      {"no cancel", CancelBy::Nothing},
      {"Cancel of the dialog", CancelBy::Dialog},
      {"the program's end", CancelBy::ProgramsEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalHttpServer server("MZ a signed installer");
    UpdateFixture f;
    f.trust->verdict = true;
    f.trust->Hold();
    f.dialog.SetOffer(f.Offer(server.Url(L"/setup.exe")));
    ASSERT_TRUE(f.dialog.CreateModeless(nullptr));
    SendMessageW(f.dialog.Handle(), WM_COMMAND, CSoftUpdate::kUpdate, 0);
    ASSERT_EQ(WaitForSingleObject(f.trust->checking.get(), 10000), WAIT_OBJECT_0) << "no check";
    switch (c.cancel) {
      case CancelBy::Nothing:
        break;
      case CancelBy::Dialog:
        SendMessageW(f.dialog.Handle(), WM_COMMAND, CSoftUpdate::kCancel, 0);
        EXPECT_TRUE(f.dialog.Ended()) << "Cancel left the dialog open";
        break;
      case CancelBy::ProgramsEnd:
        EXPECT_FALSE(EndInstallerDownloads(100)) << "the check was not held";
        break;
    }
    f.trust->Release();
    if (c.cancel == CancelBy::Nothing) {
      ASSERT_TRUE(test::PumpUntil(10000, [&] { return f.started->count > 0; })) << "the installer never started";
      EXPECT_TRUE(EndInstallerDownloads(10000));
      EXPECT_EQ(f.started->count, 1);
      EXPECT_EQ(f.started->last, f.dialog.InstallerPath());
      EXPECT_TRUE(FileExists(f.dialog.InstallerPath())) << "the started installer was deleted";
      DeleteFileW(f.dialog.InstallerPath().c_str());
    } else {
      EXPECT_TRUE(EndInstallerDownloads(10000));
      EXPECT_EQ(f.started->count, 0) << "the installer started after the cancel";
      EXPECT_FALSE(FileExists(f.dialog.InstallerPath())) << "the cancelled download left its file";
    }
    DestroyWindow(f.dialog.Handle());
  }
}

// A Cancel while the server has not answered yet: when the answer comes the
// download makes no file (what an earlier run left at its path is not its
// own to replace or delete) and does not wait in a read for a body the
// server holds back.
TEST(UpdateDialog, ACancelBeforeTheServerAnswersMakesNoFileAndReadsNothing) {
  LocalHttpServer server(std::string(64 * 1024, 'x'));
  server.pieces = 0;
  UpdateFixture f;
  f.dialog.SetOffer(f.Offer(server.Url(L"/setup.exe")));
  const std::wstring path = f.dialog.InstallerPath();
  ASSERT_TRUE(WriteFileBytes(path, "left by an earlier run"));
  ASSERT_TRUE(f.dialog.CreateModeless(nullptr));
  SendMessageW(f.dialog.Handle(), WM_COMMAND, CSoftUpdate::kUpdate, 0);
  ASSERT_TRUE(test::PumpUntil(10000, [&] { return server.requests == 1; })) << "no request";
  SendMessageW(f.dialog.Handle(), WM_COMMAND, CSoftUpdate::kCancel, 0);
  server.pieces = 1;  // the header alone
  EXPECT_TRUE(EndInstallerDownloads(5000)) << "the cancelled download waits in a read";
  EXPECT_EQ(ReadFileBytes(path), "left by an earlier run") << "the cancelled download made its file";
  server.pieces = LocalHttpServer::kPieces;
  EXPECT_TRUE(EndInstallerDownloads(10000));
  EXPECT_EQ(f.trust->calls, 0);
  DeleteFileW(path.c_str());
  DestroyWindow(f.dialog.Handle());
}

TEST(UpdateDialog, AnUntrustedInstallerIsCheckedAgainstTheMakerAndNeverStarted) {
  LocalHttpServer server("MZ not really a program");
  UpdateFixture f;
  f.dialog.SetOffer(f.Offer(server.Url(L"/setup.exe")));
  ASSERT_TRUE(f.dialog.CreateModeless(nullptr));
  SendMessageW(f.dialog.Handle(), WM_COMMAND, CSoftUpdate::kUpdate, 0);
  ASSERT_TRUE(test::PumpUntil(10000, [&] { return f.trust->calls > 0; }));
  EXPECT_TRUE(f.trust->sawFile) << "the whole file is checked before anything starts";
  EXPECT_EQ(f.trust->lastSigner, L"Maker");
  DestroyWindow(f.dialog.Handle());
  EXPECT_TRUE(EndInstallerDownloads(10000));
  EXPECT_FALSE(FileExists(f.dialog.InstallerPath())) << "an untrusted download is not kept";
}

// A large installer from a server as fast as the loopback: the dialog
// answers throughout, and its bar shows the end of the download as soon as
// it ends instead of working through every older position first.
TEST(UpdateDialog, AnswersThroughoutALargeDownloadAndItsBarKeepsUp) {
  constexpr int32_t kSize = 40 * 1024 * 1024;
  LocalHttpServer server(std::string(kSize, 'x'));
  UpdateFixture f;
  f.dialog.SetOffer(f.Offer(server.Url(L"/setup.exe")));
  ASSERT_TRUE(f.dialog.CreateModeless(nullptr));
  ShowWindow(f.dialog.Handle(), SW_SHOW);
  HWND progress = f.dialog.Item(CSoftUpdate::kProgress);
  test::AnswerWatch watch(f.dialog.Handle());
  const ULONGLONG start = GetTickCount64();
  SendMessageW(f.dialog.Handle(), WM_COMMAND, CSoftUpdate::kUpdate, 0);
  ASSERT_TRUE(test::PumpUntil(180000, [&] { return f.trust->calls > 0; })) << "the download did not end";
  const ULONGLONG downloaded = GetTickCount64();
  EXPECT_TRUE(test::PumpUntil(2000, [&] { return SendMessageW(progress, PBM_GETPOS, 0, 0) == kSize; }))
      << "the bar lags behind the download";
  watch.Stop();
  EXPECT_GT(watch.answered.load(), 0);
  EXPECT_EQ(watch.unanswered.load(), 0) << "the window stopped answering";
  std::printf("downloaded %d bytes in %llu ms; %d answers, the slowest after %llu ms\n", kSize,
              downloaded - start, watch.answered.load(), watch.longestMs.load());
  DestroyWindow(f.dialog.Handle());
}

TEST(UpdateDialog, TheSystemTrustRejectsAnUnsignedFile) {
  test::TempFolder folder;
  WriteFileBytes(folder.File(L"setup.exe"), "MZ unsigned");
  SystemInstallerTrust trust;
  EXPECT_FALSE(trust.IsTrusted(folder.File(L"setup.exe"), L"Maker"));
}

// The update check needs only the manifest address of res\update.ini: a
// missing forum address or maker's name takes away the forum link or the
// installing, not the check.
TEST(AboutPage, TheUpdateCheckRunsWithTheManifestAddressAlone) {
  LocalHttpServer server(
      "windows.LastDriverVersion=1031\nwindows.LastDriverUrl=http://127.0.0.1:1/setup.exe\n"
      "windows.LastDriverDescriptor=1. First\n@endwindows\n");
  const std::wstring url = server.Url(L"/DriverVersion.txt");
  const std::string manifest = "manifest_url=" + std::string(url.begin(), url.end()) + "\r\n";
  const struct {
    const char* name;
    std::string settings;
  } cases[] = {
      {"manifest address alone", manifest},
      {"no forum address", manifest + "signer=Maker\r\n"},
      {"no maker's name", manifest + "forum_url=https://forum.invalid/forumss/\r\n"},
  };
  TestHost host;
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 534, nullptr, nullptr,
                                nullptr, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder program;
    CreateDirectoryW(program.File(L"res").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(program.File(L"res\\update.ini"), c.settings));
    CAboutSettingDlg about(host, program.Path());
    ASSERT_TRUE(about.CreateModeless(parent));
    SendMessageW(about.Handle(), WM_TIMER, CAboutSettingDlg::kCheckTimer, 0);  // the two-hourly check
    EXPECT_TRUE(test::PumpUntil(10000, [&] { return about.LatestVersion() == 1031; })) << "no check";
    EXPECT_FALSE(IsWindowVisible(about.Item(CAboutSettingDlg::kForum)));
    DestroyWindow(about.Handle());
  }
  DestroyWindow(parent);
}

}  // namespace
}  // namespace corv
