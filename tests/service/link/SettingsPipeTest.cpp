// The settings pipe under Wine: the server shell with a fake host on a thread
// of this process, the client library in this process or in a child process
// (this executable started with --client), and raw pipe ends where a test
// needs to send or answer what the libraries never would.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "service/link/SettingsPipeServer.h"
#include "settings/link/SettingsLinkClient.h"
#include "shared/core/ServiceMessages.h"
#include "shared/win/UserObjectSecurity.h"
#include "tests/service/link/FakeSettingsHost.h"
#include "tests/service/link/LinkBlocks.h"
#include "tests/service/link/LinkMessages.h"

namespace corv::test {
namespace {

using C = SettingsCommand;
// The handles are told apart by index as well: A is added first and answers to index 0, B answers
// to index 1.
constexpr uint64_t kHandleA = 0x100;
constexpr uint64_t kHandleB = 0x200;

const wchar_t* PipeName() { return reinterpret_cast<const wchar_t*>(kSettingsPipeName); }

// These values are checked again in ClientRoundTrip, which runs in another process and can't see
// the host, so a number changed here has to be changed there too.
void SetupTablets(FakeSettingsHost& host) {
  FakeTablet& a = host.AddTablet(kHandleA);
  a.device.VendorId = 0x6A2E;
  a.device.ProductId = 0x0031;
  std::strcpy(a.device.ModelName, "Pad 10");
  a.device.DialCount = 1;
  a.profiles.resize(1);
  // Only the hotkeys of the first tablet get defaults. A hotkey reset therefore yields FUNC_UNDO,
  // while a dial reset yields an empty list.
  a.defaultKeys[static_cast<int>(KeyCategory::Hotkey)] =
      std::vector<KeyFunction>(16, KeyFunction{FUNC_UNDO, u"", u"", u"", 0});
  a.firstPoint = {10, 20};
  a.secondPoint = {30000, 18000};
  FakeTablet& b = host.AddTablet(kHandleB);
  b.device.IsPenDisplay = 1;
  b.device.MaxX = 50000;
  b.device.MaxY = 30000;
  b.profiles.resize(1);
  host.monitors = {{0, 0, 1920, 1080}};
  host.fineModeRects = {{0, 0, 1920, 1080}, {800, 435, 1120, 645}};
}

// The server shell on a thread of its own, stopped by an event.
class ServerThread {
 public:
  // The event is manual-reset, so once set it stays set for every later wait. The thread is
  // started in the body and not in the initializer list because m_Result is declared after
  // m_Thread and must be initialized before the thread can write it.
  explicit ServerThread(FakeSettingsHost& host) : m_Stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    m_Thread = std::thread([this, &host] {
      // The thread uses the host by reference, so the host must outlive this object. The tests
      // declare it first, and the destructor joins.
      CSettingsPipeServer server(host, &m_Lock, m_Stop);
      m_Result = server.Serve() ? 1 : 0;
    });
    // Clients find the pipe only once its instance exists (a client may
    // already have taken it: busy counts as existing).
    for (int i = 0; i < 500 && !Ended(); ++i) {
      // WaitNamedPipeW fails at once when no instance exists, whatever the timeout. It reports
      // ERROR_SEM_TIMEOUT only when there is an instance and all are busy.
      if (WaitNamedPipeW(PipeName(), 10) || GetLastError() == ERROR_SEM_TIMEOUT) break;
      // This sleep paces the loop while the name is missing: 500 rounds of 10 ms give the server
      // about five seconds. Ended() cuts that short when Serve() has already returned.
      Sleep(10);
    }
  }
  ~ServerThread() {
    // The thread must be joined before the event is closed, since the server was given that
    // handle.
    Stop();
    CloseHandle(m_Stop);
  }
  // Whether Serve() returned true (stopped) rather than false (no instance).
  bool Stop() {
    SetEvent(m_Stop);
    // The check lets a test call Stop() itself and the destructor call it again.
    if (m_Thread.joinable()) m_Thread.join();
    // After the join the result is final: 1 for stopped, 0 for no instance. The initial -1 means
    // Serve() has not returned.
    return m_Result == 1;
  }
  bool Ended() const { return m_Result >= 0; }
  std::recursive_mutex m_Lock;

 private:
  HANDLE m_Stop;
  std::thread m_Thread;
  // Written by the server thread while the constructor polls it through Ended().
  std::atomic<int> m_Result{-1};
};

// A client end without the client library.
class RawClient {
 public:
  // When no instance becomes free within five seconds, or another client takes it between the wait
  // and the open, the handle stays invalid. Tests check Open() before they write.
  RawClient() {
    if (WaitNamedPipeW(PipeName(), 5000)) {
      m_Pipe = CreateFileW(PipeName(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
  }
  ~RawClient() {
    if (m_Pipe != INVALID_HANDLE_VALUE) CloseHandle(m_Pipe);
  }
  bool Open() const { return m_Pipe != INVALID_HANDLE_VALUE; }
  bool Write(const Bytes& message) {
    DWORD written = 0;
    // On a message-type pipe one WriteFile makes one message, so requests must not be split over
    // several calls.
    return WriteFile(m_Pipe, message.data(), static_cast<DWORD>(message.size()), &written, nullptr) &&
           written == message.size();
  }
  // One whole reply message (the pipe is read in message mode here).
  Bytes Read() {
    // A client handle opens in byte mode, where a read pays no heed to message boundaries and
    // could return two replies together.
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(m_Pipe, &mode, nullptr, nullptr);
    // The spare 100 bytes let a reply of the largest size, or slightly beyond it, arrive in one
    // read.
    Bytes bytes(kSettingsMessageMax + 100);
    DWORD got = 0;
    // Failure is reported as an empty vector, which is how a test recognises that the server has
    // ended the connection.
    if (!ReadFile(m_Pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) return {};
    bytes.resize(got);
    return bytes;
  }

 private:
  HANDLE m_Pipe = INVALID_HANDLE_VALUE;
};

// The server end without the server shell: answers each request with the
// next scripted reply.
class ScriptedServer {
 public:
  explicit ScriptedServer(std::vector<Bytes> replies) : m_Replies(std::move(replies)) {
    // The pipe is created before the thread starts, so a client can open it as soon as the
    // constructor returns. A client has to connect at some point, because the thread waits for one
    // and the destructor waits for the thread.
    m_Pipe = CreateNamedPipeW(PipeName(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                              PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 8192, 8192, 0, nullptr);
    m_Thread = std::thread([this] {
      // A client may connect between the creation of the pipe and this call. ConnectNamedPipe then
      // returns FALSE with ERROR_PIPE_CONNECTED, although the connection is good.
      if (!ConnectNamedPipe(m_Pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
      for (const Bytes& reply : m_Replies) {
        Bytes request(kSettingsMessageMax);
        DWORD got = 0;
        if (!ReadFile(m_Pipe, request.data(), static_cast<DWORD>(request.size()), &got, nullptr)) return;
        request.resize(got);
        // The list is filled on the server thread without a lock, so tests read it only after
        // Join().
        m_Requests.push_back(request);
        DWORD written;
        WriteFile(m_Pipe, reply.data(), static_cast<DWORD>(reply.size()), &written, nullptr);
      }
      // Disconnecting discards whatever the client has not read yet. The flush waits until the
      // last reply has been taken, before the destructor disconnects.
      FlushFileBuffers(m_Pipe);
    });
  }
  ~ScriptedServer() {
    if (m_Thread.joinable()) m_Thread.join();
    DisconnectNamedPipe(m_Pipe);
    CloseHandle(m_Pipe);
  }
  // To be called once at most: joining a thread that is no longer joinable throws. The destructor
  // tests for that.
  void Join() { m_Thread.join(); }
  std::vector<Bytes> m_Requests;

 private:
  HANDLE m_Pipe;
  std::vector<Bytes> m_Replies;
  std::thread m_Thread;
};

// Returns the child's exit code, or 1000 when it could not be started and 1001 when it did not
// finish within 60 seconds. Both lie outside the 0, 1 and 2 that main() returns for a client run.
DWORD RunChild(const wchar_t* scenario) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // The quotes keep a path with spaces together as one argument. The string is a local, writable
  // one because CreateProcessW may modify the command line it is given.
  std::wstring command = L"\"" + std::wstring(exe) + L"\" --client " + scenario;
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return 1000;
  }
  DWORD code = 1001;
  if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

// --- the client's side of the round trip, in the child process ----------------

int g_failures = 0;
// The child returns from main() before GoogleTest is initialized, so its checks print and count
// instead. A failed check does not stop the run; the exit code tells the parent.
#define CHILD_CHECK(cond)                                               \
  do {                                                                  \
    if (!(cond)) {                                                      \
      std::printf("child check failed, line %d: %s\n", __LINE__, #cond); \
      ++g_failures;                                                     \
    }                                                                   \
  } while (0)

// The steps share one host and build on each other, and the parent inspects what they leave
// behind. Moving or adding a request can therefore change what
// ClientInAnotherProcessRoundTripsEveryCommand expects.
int ClientRoundTrip() {
  CSettingsLinkClient client;
  int launches = 0;
  client.LaunchService = [&] { ++launches; };
  CHILD_CHECK(client.OpenSettingsPipe());
  CHILD_CHECK(launches == 0);

  CHILD_CHECK(client.SendGetTabletCount() == 2);
  const uint64_t a = client.SendGetTabletHandle(0);
  const uint64_t b = client.SendGetTabletHandle(1);
  CHILD_CHECK(a == kHandleA);
  CHILD_CHECK(b == kHandleB);
  // With two tablets, index 2 is one past the last and is answered with handle 0.
  CHILD_CHECK(client.SendGetTabletHandle(2) == 0);

  wire::TabletInfo info{};
  info.TabletHandle = a;
  CHILD_CHECK(client.SendGetTabletInfo(info));
  CHILD_CHECK(info.VendorId == 0x6A2E && std::strcmp(info.ModelName, "Pad 10") == 0);
  wire::TabletCoreInfo core{};
  core.TabletHandle = b;
  CHILD_CHECK(client.SendGetTabletCoreInfo(core));
  CHILD_CHECK(core.PenDisplay == 1 && core.MaxX == 50000);

  wire::PenInfoRecord pen{a, 0.1f, 0.3f, 0.7f, 0.95f};
  CHILD_CHECK(client.SendSetUserSettingPenInfo(pen));
  wire::PenInfoRecord penBack{a, 0, 0, 0, 0};
  CHILD_CHECK(client.SendGetUserSettingPenInfo(penBack));
  // The reply overwrites the whole record, its handle included, with 0. A record that is used for
  // another request needs its handle set again, as is done for the work area below.
  CHILD_CHECK(penBack.TabletHandle == 0 && penBack.PressureMiddleY == 0.7f);

  wire::WorkAreaRecord area{b, 100, 100, 200, 200, 180, 1, 1, 6};
  CHILD_CHECK(client.SendSetUserSettingWorkAreaInfo(area));
  area.TabletHandle = b;
  CHILD_CHECK(client.SendGetUserSettingWorkAreaInfo(area));
  // The area sent ran from 100 to 200, but the pen display answers with 0 to 50000, its full MaxX
  // from SetupTablets. The mouse rate of 6 is kept as sent.
  CHILD_CHECK(area.left == 0 && area.right == 50000 && area.MouseRate == 6);
  area.TabletHandle = b;
  CHILD_CHECK(client.SendResetUserSettingWorkAreaInfo(area));  // no default: kept
  CHILD_CHECK(area.right == 50000);

  wire::ScreenMapRecord map{};
  map.TabletHandle = a;
  map.ScreenId = SCREEN_MAP_PART;
  map.right = 960;
  map.bottom = 540;
  CHILD_CHECK(client.SendSetUserSettingScreenMapInfo(map));
  wire::ScreenMapRecord mapBack{};
  mapBack.TabletHandle = a;
  CHILD_CHECK(client.SendGetUserSettingScreenMapInfo(mapBack));
  CHILD_CHECK(mapBack.ScreenId == SCREEN_MAP_PART && mapBack.right == 960);
  mapBack.TabletHandle = a;
  // No default map exists here either, so the reset leaves the values alone and the parent still
  // finds a right edge of 960.
  CHILD_CHECK(client.SendResetUserSettingScreenMapInfo(mapBack));

  // Profiles: two applications, then sixteen express keys for the second.
  const AppListBlock apps = MakeAppList(a, {wire::ApplicationEntry{}, WireApp(u"paint.exe", u"C:\\Paint\\paint.exe")});
  CHILD_CHECK(apps.AppCount() == 2);
  CHILD_CHECK(client.SendSetUserSettingAppList(apps));
  AppListBlock appsBack(a);
  CHILD_CHECK(client.SendGetUserSettingAppList(appsBack));
  // Two entries of 720 bytes after 12 bytes make 1452.
  CHILD_CHECK(appsBack.AppCount() == 2 && appsBack.Bytes().size() == 12 + 2 * 720);

  std::vector<wire::KeyFunction> sixteenKeys;
  // The keys run from {CTRL}a to {CTRL}p. Since each differs, the comparison below also notices
  // elements that change places.
  for (int i = 0; i < 16; ++i) sixteenKeys.push_back(WireKey(FUNC_KEYSTROKE, u"{CTRL}" + std::u16string(1, char16_t(u'a' + i))));
  const FunctionArrayBlock keys = MakeFunctionBlock(KeyCategory::Hotkey, a, 1, sixteenKeys);
  CHILD_CHECK(keys.ElementCount() == 16);
  CHILD_CHECK(client.SendSetUserSettingHotkeyData(keys));
  FunctionArrayBlock keysBack = MakeFunctionBlock(KeyCategory::Hotkey, a, 1);
  CHILD_CHECK(keysBack.GetRequestBytes().size() == 380);
  CHILD_CHECK(client.SendGetUserSettingHotkeyData(keysBack));
  CHILD_CHECK(keysBack.ElementCount() == 16);
  CHILD_CHECK(std::memcmp(keysBack.Element(0), keys.Element(0), 16 * 364) == 0);
  // An index resets that one key, so key 3 returns to FUNC_UNDO and key 4 keeps what was sent. The
  // dial request below passes -1 for the whole list.
  CHILD_CHECK(client.SendResetUserSettingHotkeyData(keysBack, 3));
  CHILD_CHECK(keysBack.KeyFunctionAt(3)->FunctionCode == FUNC_UNDO);
  CHILD_CHECK(keysBack.KeyFunctionAt(4)->FunctionCode == FUNC_KEYSTROKE);

  FunctionArrayBlock dials = MakeFunctionBlock(KeyCategory::Dial, a, 0);
  CHILD_CHECK(client.SendResetUserSettingDialData(dials, -1));
  CHILD_CHECK(dials.ElementCount() == 0);  // no dial functions in the default file

  const auto t = WireTouch(u"Touch1", FUNC_REDO, u"");
  const FunctionArrayBlock touch = MakeFunctionBlock(KeyCategory::Touch, b, 0, std::vector{t});
  CHILD_CHECK(client.SendSetUserSettingTouchData(touch));
  FunctionArrayBlock touchBack = MakeFunctionBlock(KeyCategory::Touch, b, 0);
  CHILD_CHECK(client.SendGetUserSettingTouchData(touchBack));
  CHILD_CHECK(touchBack.ElementCount() == 1 && std::memcmp(touchBack.Element(0), &t, sizeof(t)) == 0);

  FunctionArrayBlock pens = MakeFunctionBlock(KeyCategory::PenButton, b, 0);
  CHILD_CHECK(client.SendGetUserSettingPenButtonData(pens) && pens.ElementCount() == 0);
  FunctionArrayBlock soft = MakeFunctionBlock(KeyCategory::Softkey, b, 5);  // no such profile
  // The tablet has a single profile, so profile 5 does not exist. The request still succeeds and
  // the list comes back empty.
  CHILD_CHECK(client.SendGetUserSettingSoftkeyData(soft) && soft.ElementCount() == 0);

  CHILD_CHECK(client.SendBeginWorkAreaCapture(a));
  wire::CapturedAreaRecord captured{a, {}, {}};
  CHILD_CHECK(client.SendGetCapturedWorkArea(captured));
  // No pen is played: these are the points that SetupTablets stored in the fake tablet.
  CHILD_CHECK(captured.FirstPoint.y == 20 && captured.SecondPoint.x == 30000);

  CHILD_CHECK(client.SendBeginCalibration(a));
  wire::CalibrationRecord calibration{a, 1, 1.01f, 0.99f, 2.f, 3.f};
  CHILD_CHECK(client.SendSetUserSettingCalibration(calibration));
  // Without a default calibration the reset keeps the record just sent, and the parent finds 3.0
  // in kcLY.
  CHILD_CHECK(client.SendResetUserSettingCalibration(calibration));

  std::vector<wire::WireRect> monitors;
  CHILD_CHECK(client.SendGetMonitorRects(monitors) && monitors.size() == 1 && monitors[0].right == 1920);
  wire::FineModeRects fine{};
  CHILD_CHECK(client.SendGetFineModeRect(fine) && fine.FineRect.left == 800);
  CHILD_CHECK(client.SendSetTabletValue(a, 77));
  // The parent compares these three bytes with the report recorded by the fake tablet.
  const uint8_t report[] = {0x02, 0xB0, 0x04};
  CHILD_CHECK(client.SendWriteTabletReport(a, report, sizeof(report)));
  CHILD_CHECK(client.SendReloadUserSetting(a));
  CHILD_CHECK(client.SendSaveUserSetting(a));
  // A last request with a reply: every request before it has been handled.
  CHILD_CHECK(client.SendGetTabletCount() == 2);
  return g_failures == 0 ? 0 : 1;
}

// --- tests --------------------------------------------------------------------

TEST(SettingsPipeTest, ClientInAnotherProcessRoundTripsEveryCommand) {
  FakeSettingsHost host;
  SetupTablets(host);
  ServerThread server(host);
  ASSERT_EQ(RunChild(L"roundtrip"), 0u);
  // Stop() joins the server thread, so the host can be read from here on without the lock.
  ASSERT_TRUE(server.Stop());

  FakeTablet& a = *host.tablets[0];
  FakeTablet& b = *host.tablets[1];
  EXPECT_FLOAT_EQ(a.settings.PressureRight, 0.95f);
  EXPECT_EQ(b.settings.WorkRight, 50000u);
  EXPECT_EQ(a.settings.m_MonitorRight, 960);
  ASSERT_EQ(a.profiles.size(), 2u);
  EXPECT_EQ(a.profiles[1].ApplicationPath, u"C:\\Paint\\paint.exe");
  ASSERT_EQ(a.profiles[1].List(KeyCategory::Hotkey).size(), 16u);
  // Shows that the reset of key 3 reached the stored profile and not just the reply to the client.
  EXPECT_EQ(a.profiles[1].List(KeyCategory::Hotkey)[3].FunctionCode, FUNC_UNDO);
  EXPECT_EQ(b.profiles[0].List(KeyCategory::Touch)[0].TouchName, u"Touch1");
  EXPECT_FALSE(a.captureActive);
  EXPECT_EQ(a.settings.CalibrationSuspended, 0);
  EXPECT_FLOAT_EQ(a.settings.kcLY, 3.f);
  EXPECT_EQ(a.settings.TabletValue, 77u);
  ASSERT_EQ(a.writtenReports.size(), 1u);
  EXPECT_EQ(a.writtenReports[0], (Bytes{0x02, 0xB0, 0x04}));
  EXPECT_EQ(a.reloads, 1);
  ASSERT_EQ(host.posted.size(), 1u);
  EXPECT_EQ(host.posted[0].code, UserSettingReloaded);
  EXPECT_EQ(a.saves, 1);
}

TEST(SettingsPipeTest, ServerRefusesANameThatIsAlreadyTaken) {
  // Unlimited instances leave room for another one under this name, so the instance limit is not
  // what makes Serve() fail.
  HANDLE squatter = CreateNamedPipeW(PipeName(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                                     PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
  ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
  FakeSettingsHost host;
  // Serve() runs on the test's own thread and gets no stop event, so the test ends only if it
  // returns by itself.
  CSettingsPipeServer server(host, nullptr, nullptr);
  EXPECT_FALSE(server.Serve());
  CloseHandle(squatter);
}

TEST(SettingsPipeTest, PipeSecurityAdmitsInteractiveUsers) {
  CUserObjectSecurity security;
  ASSERT_NE(security.Attributes(), nullptr);
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(security.Attributes()->lpSecurityDescriptor, &present, &dacl, &defaulted));
  ASSERT_TRUE(present && dacl != nullptr);
  EXPECT_EQ(dacl->AceCount, 3);
  ACCESS_ALLOWED_ACE* ace = nullptr;
  // Index 2 is the last of the three entries. The position is part of the check, so a new entry
  // placed before it would break the test.
  ASSERT_TRUE(GetAce(dacl, 2, reinterpret_cast<void**>(&ace)));
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID interactive = nullptr;
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 1, SECURITY_INTERACTIVE_RID, 0, 0, 0, 0, 0, 0, 0, &interactive));
  // SidStart is the first word of a SID stored inside the entry, so its address serves as the SID
  // pointer.
  EXPECT_TRUE(EqualSid(&ace->SidStart, interactive));
  // AllocateAndInitializeSid hands out memory that FreeSid must release. The DACL and its entry
  // point into the descriptor and are not freed here.
  FreeSid(interactive);
}

TEST(SettingsPipeTest, ShortReadsAreIgnoredAndAnOversizedMessageEndsOnlyThatConnection) {
  FakeSettingsHost host;
  SetupTablets(host);
  ServerThread server(host);
  {
    RawClient client;
    ASSERT_TRUE(client.Open());
    // Three bytes can't hold the four-byte header. The message gets no reply and the connection
    // stays usable, so the next read returns the answer to the count request.
    ASSERT_TRUE(client.Write(Bytes{1, 0, 0}));
    ASSERT_TRUE(client.Write(Message(C::GetTabletCount)));
    EXPECT_EQ(client.Read(), (Bytes{2, 0, 0, 0}));
    // An unknown code gets no reply: the next reply is the next request's.
    ASSERT_TRUE(client.Write(HandleMessage(static_cast<C>(0x1006), kHandleA)));
    ASSERT_TRUE(client.Write(HandleMessage(C::GetTabletHandle, 1)));
    Bytes handle = client.Read();
    ASSERT_EQ(handle.size(), 12u);
    // A handle reply has a header, so the value starts at offset 4 of its 12 bytes. The count
    // reply above is a bare four-byte number.
    EXPECT_EQ(ReadAt<uint64_t>(handle, 4), kHandleB);

    // A body of the maximum less 3, plus the header of 4, is exactly one byte too long.
    Bytes oversized = Message(C::SetUserSettingHotkeyData, Bytes(kSettingsMessageMax - 3).data(),
                              kSettingsMessageMax - 3);
    ASSERT_EQ(oversized.size(), kSettingsMessageMax + 1);
    // The results of both writes are ignored because the server may close its end before either
    // completes. Only the failed read that follows decides.
    client.Write(oversized);
    client.Write(Message(C::GetTabletCount));
    EXPECT_TRUE(client.Read().empty());  // the connection ended
  }
  RawClient next;  // and the server waits for the next client
  ASSERT_TRUE(next.Open());
  ASSERT_TRUE(next.Write(Message(C::GetTabletCount)));
  EXPECT_EQ(next.Read(), (Bytes{2, 0, 0, 0}));
}

TEST(SettingsPipeTest, ClientConsumesWholeRepliesOfUnexpectedLength) {
  Bytes longPen = Message(C::GetUserSettingPenInfo, Bytes(40, 0xAB).data(), 40);
  Bytes shortPen = Message(C::GetUserSettingPenInfo, Bytes(10, 0xCD).data(), 10);
  uint64_t handle = 0x4242;
  Bytes handleReply = Message(C::GetTabletHandle, &handle, 8);
  Bytes wrongCommand = Message(C::GetTabletInfo, Bytes(44, 1).data(), 44);
  // Each odd reply is followed by a plain handle reply. If the client left part of the odd one in
  // the pipe, the next call would read those remains instead of 0x4242.
  ScriptedServer server({longPen, handleReply, shortPen, handleReply, wrongCommand, handleReply});

  CSettingsLinkClient client;
  client.LaunchService = [] { ADD_FAILURE() << "no launch expected"; };
  ASSERT_TRUE(client.OpenSettingsPipe());
  // The bytes behind the record show whether the client copies more than the record holds: the
  // first reply carries 40 bytes for a record of 24.
  struct Guarded {
    wire::PenInfoRecord record;
    uint8_t after[16];
  } pen{};
  std::memset(pen.after, 0x11, sizeof(pen.after));
  EXPECT_TRUE(client.SendGetUserSettingPenInfo(pen.record));
  EXPECT_EQ(ReadAt<uint64_t>(Bytes(reinterpret_cast<uint8_t*>(&pen.record),
                                   reinterpret_cast<uint8_t*>(&pen.record) + 8), 0),
            0xABABABABABABABABull);
  EXPECT_EQ(pen.after[0], 0x11);  // the record, not a byte more
  EXPECT_EQ(client.SendGetTabletHandle(0), 0x4242u);

  // Ten bytes of a 24-byte record: refused, the record untouched.
  pen.record = wire::PenInfoRecord{1, 2.f, 3.f, 4.f, 5.f};
  EXPECT_FALSE(client.SendGetUserSettingPenInfo(pen.record));
  EXPECT_EQ(pen.record.TabletHandle, 1u);
  EXPECT_FLOAT_EQ(pen.record.PressureLeft, 2.f);
  EXPECT_FLOAT_EQ(pen.record.PressureMiddleY, 4.f);
  EXPECT_EQ(client.SendGetTabletHandle(0), 0x4242u);

  wire::PenInfoRecord untouched{7, 7.f, 7.f, 7.f, 7.f};
  // This reply's 44 bytes would fill the record, so only the command code in its header can cause
  // the refusal.
  EXPECT_FALSE(client.SendGetUserSettingPenInfo(untouched));  // the reply of another command
  EXPECT_EQ(untouched.TabletHandle, 7u);
  EXPECT_EQ(client.SendGetTabletHandle(0), 0x4242u);
  // The join makes the request list complete and readable from this thread.
  server.Join();
  ASSERT_EQ(server.m_Requests.size(), 6u);
  // Four header bytes and an eight-byte handle: a get request does not send the whole record.
  EXPECT_EQ(server.m_Requests[0].size(), 12u);
}

TEST(SettingsPipeTest, ClientReopensABrokenPipe) {
  FakeSettingsHost host;
  SetupTablets(host);
  CSettingsLinkClient client;
  client.LaunchService = [] { ADD_FAILURE() << "no launch expected"; };
  {
    // The server stops at the end of this block while the client still holds its end open, which
    // leaves the client with a broken pipe.
    ServerThread first(host);
    ASSERT_TRUE(client.OpenSettingsPipe());
    EXPECT_EQ(client.SendGetTabletCount(), 2u);
  }
  ServerThread second(host);  // the service started again
  // OpenSettingsPipe() is not called again, so the request itself has to notice the broken pipe,
  // reopen it and still return the right count.
  EXPECT_EQ(client.SendGetTabletCount(), 2u);
  second.Stop();
  // The service has gone: calls fail at once.
  DWORD start = GetTickCount();
  // A count of 0 is also what the caller gets when the request fails.
  EXPECT_EQ(client.SendGetTabletCount(), 0u);
  wire::PenInfoRecord pen{kHandleA, 1.f, 1.f, 1.f, 1.f};
  EXPECT_FALSE(client.SendGetUserSettingPenInfo(pen));
  EXPECT_FLOAT_EQ(pen.PressureLeft, 1.f);
  // One limit covers both failed calls. The unsigned subtraction stays correct when the tick
  // counter wraps to zero in between.
  EXPECT_LT(GetTickCount() - start, 3000u);
}

// A window of the service's class, as a starting service shows it before its pipe.
class ServiceWindow {
 public:
  ServiceWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = reinterpret_cast<const wchar_t*>(kServiceWindowClass);
    RegisterClassW(&wc);
    // Only the class name matters for finding this window, so it has no title or size and is never
    // shown.
    m_Window = CreateWindowW(wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~ServiceWindow() { DestroyWindow(m_Window); }
  HWND m_Window;
};

TEST(SettingsPipeTest, OpeningWaitsForAStartingServiceAndStartsAnAbsentOneOnce) {
  FakeSettingsHost host;
  SetupTablets(host);
  {
    ServiceWindow window;
    ASSERT_NE(window.m_Window, nullptr);
    std::unique_ptr<ServerThread> server;
    std::thread late([&] {
      Sleep(1500);  // a service that starts late, on purpose: the client waits for it
      server = std::make_unique<ServerThread>(host);
    });
    CSettingsLinkClient client;
    int launches = 0;
    client.LaunchService = [&] { ++launches; };
    // The pipe is missing for at least 1.5 seconds after the late thread starts. The existing
    // window is what makes the client keep waiting instead of launching the service.
    EXPECT_TRUE(client.OpenSettingsPipe());
    EXPECT_EQ(launches, 0);
    // The late thread assigns the server pointer, so it must have finished before the pointer is
    // destroyed at the end of the block.
    late.join();
    EXPECT_EQ(client.SendGetTabletCount(), 2u);
    client.Close();
  }
  // No window and no pipe: started once, then given up.
  CSettingsLinkClient client;
  // A short wait keeps the test quick, since no service will ever appear.
  client.LaunchWaitMs = 200;
  int launches = 0;
  client.LaunchService = [&] { ++launches; };
  EXPECT_FALSE(client.OpenSettingsPipe());
  EXPECT_EQ(launches, 1);
  EXPECT_FALSE(client.OpenSettingsPipe());
  // The same client object does not launch a second time, even though its first attempt failed.
  EXPECT_EQ(launches, 1);
}

}  // namespace
}  // namespace corv::test

int main(int argc, char** argv) {
  // Handled before GoogleTest sees the arguments, so a child runs its scenario and no tests. An
  // unknown scenario returns 2, which differs from the 1 of a failed check.
  if (argc >= 3 && std::string(argv[1]) == "--client") {
    if (std::string(argv[2]) == "roundtrip") return corv::test::ClientRoundTrip();
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
