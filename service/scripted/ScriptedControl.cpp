/*
 * Lets a local client plug in, drive and inspect scripted tablets through a named pipe. One thread
 * accepts connections and gives each client a thread of its own, which reads a message, passes it
 * to RunControlCommand and writes back the reply. Commands act on the backend directly, but
 * arrivals and removals are also sent to the service's monitor window, so that the service learns
 * of them as it would of real devices. The threads are detached and keep using the backend, which
 * must therefore outlive them.
 */
#include "service/scripted/ScriptedControl.h"

#include <windows.h>
#include <dbt.h>
#include <objbase.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "service/MonitorWindow.h"
#include "service/ServiceGlobals.h"
#include "service/ServiceMain.h"
#include "service/device/Tablet.h"
#include "service/device/TabletList.h"
#include "service/device/UsbConnection.h"
#include "service/scripted/ScriptedDeviceBackend.h"
#include "service/scripted/ScriptedSeams.h"

namespace corv::scripted {

namespace {

constexpr DWORD kRequestBytes = 16 * 1024;
constexpr DWORD kWindowWaitMs = 10000;

// Atomic because MarkStartupDone sets it while client threads may be reading it.
std::atomic<bool> g_StartupDone{false};

// Each UTF-16 unit outside ASCII becomes '?', so replies stay plain ASCII.
std::string Narrow(const char16_t* text) {
  std::string narrow;
  for (; *text; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
  return narrow;
}

// Splits at whitespace, with no quoting: an argument cannot contain a space, and repeated spaces
// give no empty words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Arrival and removal reach the service the way the system delivers them:
// as WM_DEVICECHANGE with a device-interface broadcast, on the window thread.
bool SendDeviceChange(WPARAM event, const std::u16string& path) {
  HWND window = nullptr;
  // The pipe can be served before the window exists, so the handle is read again every 10 ms for
  // up to 10 seconds.
  for (DWORD waited = 0; (window = Globals().MonitorWindow) == nullptr && waited < kWindowWaitMs; waited += 10) {
    Sleep(10);
  }
  if (window == nullptr) return false;
  size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  // The structure ends in a variable-length name, so the size is counted from the name's offset:
  // 28 bytes plus, for a path of 10 characters, 11 * 2, which makes 50. The zero fill supplies the
  // terminator and the reserved field.
  std::vector<uint8_t> storage(nameOffset + (path.size() + 1) * sizeof(wchar_t), 0);
  auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data());
  broadcast->dbcc_size = static_cast<DWORD>(storage.size());
  broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  broadcast->dbcc_classguid = kHidInterfaceClass;
  std::copy(path.begin(), path.end(), reinterpret_cast<char16_t*>(storage.data() + nameOffset));
  // SendMessageW returns only once the window procedure has handled the message. The local storage
  // therefore lives long enough, and an "ok" reply comes after that handling.
  SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(storage.data()));
  return true;
}

// The caller holds the tablet list lock. Text past 511 characters is cut; path and model stand
// last, so the numeric fields come through first.
std::string DescribeTablet(CTablet& tablet) {
  const DeviceDescription& d = tablet.m_Device;
  char line[512];
  snprintf(line, sizeof line,
           "handle=%llu vid=%04X pid=%04X maxx=%u maxy=%u maxpressure=%u resolution=%u info=%u hotkeys=%u "
           "softkeys=%u dials=%u touch=%u pendisplay=%u firmware=%08X mode=%u coords3=%d tilt=%d inrange=%02X "
           "outrange=%02X threads=%d reports=%llu done=%llu path=%s model=%s",
           static_cast<unsigned long long>(tablet.m_Handle), d.VendorId, d.ProductId, d.MaxX, d.MaxY, d.MaxPressure,
           d.Resolution, d.InfoByte, d.HotkeyCount, d.SoftkeyCount, d.DialCount, d.TouchCount, d.IsPenDisplay,
           d.FirmwareVersion, d.DeviceMode, d.Use3ByteCoords, d.HasTilt, d.InRangeStatus, d.OutOfRangeStatus,
           tablet.IsStarted() ? 1 : 0, static_cast<unsigned long long>(tablet.m_ReportCount.load()),
           static_cast<unsigned long long>(tablet.m_DoneCount.load()),
           tablet.m_Connection ? Narrow(tablet.m_Connection->DevicePath).c_str() : "", d.ModelName);
  return line;
}

std::string Error(const std::string& reason) { return "error " + reason; }

}  // namespace

// A missing name becomes an empty string, which the backend's lookups refuse because Plug accepts
// no empty name. The flag quit is only ever set to true here, so the caller must clear it first.
std::string RunControlCommand(ScriptedDeviceBackend& backend, const std::string& line, bool& quit) {
  std::vector<std::string> words = Words(line);
  if (words.empty()) return Error("empty request");
  const std::string& command = words[0];
  std::string name = words.size() > 1 ? words[1] : "";
  std::u16string path;

  if (command == "plug") {
    if (words.size() < 2) return Error("plug <name> [family=<f>] [key=value ...]");
    ScriptedTabletDescription description;
    std::vector<std::string> arguments;
    bool silent = false;
    for (size_t i = 2; i < words.size(); ++i) {
      // "silent=1" concerns the arrival message and not the tablet, so it is kept out of the
      // description's arguments.
      if (words[i] == "silent=1") {
        silent = true;
      } else {
        arguments.push_back(words[i]);
      }
    }
    std::string error;
    if (!ApplyPlugArguments(arguments, description, error)) return Error(error);
    if (!backend.Plug(name, description, path, error)) return Error(error);
    // The device is plugged in before the message goes out, so that a handler looking for it finds
    // it. If no window appears, the reply is an error but the device stays plugged in, and
    // "arrive" can announce it later.
    if (!silent && !SendDeviceChange(DBT_DEVICEARRIVAL, path)) return Error("no service window");
    return "ok " + Narrow(path.c_str());
  }
  if (command == "arrive") {
    if (!backend.PathOf(name, path)) return Error("no device " + name);
    if (!SendDeviceChange(DBT_DEVICEARRIVAL, path)) return Error("no service window");
    return "ok";
  }
  if (command == "unplug") {
    // By the time the removal message is sent the device is already gone, so reads on it may fail
    // first.
    if (!backend.Unplug(name, path)) return Error("not plugged in: " + name);
    if (!SendDeviceChange(DBT_DEVICEREMOVECOMPLETE, path)) return Error("no service window");
    return "ok";
  }
  if (command == "held") {
    if (!backend.OpenIsHeld(name)) return Error("no open held: " + name);
    return "ok";
  }
  if (command == "release") {
    if (!backend.ReleaseOpen(name)) return Error("not plugged with holdopen=1: " + name);
    return "ok";
  }
  if (command == "play") {
    constexpr char kUsage[] = "play <name> [every=<microseconds>] <hex> [<hex> ...]";
    size_t first = 2;
    uint32_t intervalUs = 0;
    if (words.size() > first && words[first].rfind("every=", 0) == 0) {
      const std::string value = words[first].substr(6);
      // At most seven digits, so up to 9999999 microseconds: std::stoul cannot throw and the value
      // fits 32 bits.
      if (value.empty() || value.size() > 7 || value.find_first_not_of("0123456789") != std::string::npos)
        return Error(kUsage);
      intervalUs = static_cast<uint32_t>(std::stoul(value));
      ++first;
    }
    if (words.size() <= first) return Error(kUsage);
    std::vector<std::vector<uint8_t>> reports;
    // Every report is parsed before the first is queued, so one bad report leaves the device's
    // queue untouched.
    for (size_t i = first; i < words.size(); ++i) {
      std::vector<uint8_t> report;
      if (!FromHex(words[i], report) || report.empty() || report.size() > 4096) return Error("bad report " + words[i]);
      reports.push_back(std::move(report));
    }
    if (!backend.Play(name, std::move(reports), intervalUs)) return Error("not plugged in: " + name);
    return "ok";
  }
  if (command == "written") {
    std::vector<WrittenReport> written;
    if (!backend.Written(name, written)) return Error("no device " + name);
    std::string reply = "ok";
    for (const WrittenReport& report : written) {
      reply += "\n" + std::to_string(report.Milliseconds) + " " + ToHex(report.Bytes.data(), report.Bytes.size());
    }
    return reply;
  }
  if (command == "failwrites") {
    const std::string count = words.size() > 2 ? words[2] : "";
    if (count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string::npos)
      return Error("failwrites <name> <count>");
    if (!backend.FailWrites(name, static_cast<uint32_t>(std::stoul(count)))) return Error("not plugged in: " + name);
    return "ok";
  }
  if (command == "list") {
    std::string reply = "ok";
    // Held over the count and each access, so that the indexes stay valid throughout the loop.
    std::lock_guard<std::recursive_mutex> lock(TabletListLock());
    for (int i = 0; i < GetTabletCount(); ++i) reply += "\n" + DescribeTablet(*GetTabletAt(i));
    return reply;
  }
  if (command == "launches") {
    std::string reply = "ok";
    for (const std::u16string& launch : ScriptedLauncher().Launches()) reply += "\n" + Narrow(launch.c_str());
    return reply;
  }
  if (command == "admin") {
    if (name != "0" && name != "1") return Error("admin 0|1");
    ScriptedAdmin().m_IsAdmin = name == "1";
    return "ok";
  }
  if (command == "startup") return g_StartupDone ? "ok done" : "ok opening";
  if (command == "quit") {
    // Only sets the flag: ServeClient shuts the service down after the reply has been written.
    quit = true;
    return "ok";
  }
  return Error("unknown command " + command);
}

namespace {

void ServeClient(ScriptedDeviceBackend& backend, HANDLE pipe) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // quit saves the settings file
  std::vector<char> request(kRequestBytes);
  for (;;) {
    DWORD read = 0;
    std::string reply;
    bool quit = false;
    if (ReadFile(pipe, request.data(), kRequestBytes, &read, nullptr)) {
      reply = RunControlCommand(backend, std::string(request.data(), read), quit);
    } else if (GetLastError() == ERROR_MORE_DATA) {
      while (!ReadFile(pipe, request.data(), kRequestBytes, &read, nullptr) && GetLastError() == ERROR_MORE_DATA) {
      }
      reply = Error("request longer than 16384 bytes");
    } else {
      break;
    }
    DWORD written = 0;
    if (!WriteFile(pipe, reply.data(), static_cast<DWORD>(reply.size()), &written, nullptr)) break;
    if (quit) {
      // Waits until the client has read the reply, which the shutdown could otherwise cut off.
      FlushFileBuffers(pipe);
      ShutdownService();
    }
  }
  DisconnectNamedPipe(pipe);
  CloseHandle(pipe);
  CoUninitialize();
}

void ServeControlPipe(ScriptedDeviceBackend* backend) {
  // For the first instance only: creation then fails if the pipe name is already in use. With the
  // flag kept, the second instance would fail because of the first.
  DWORD firstFlag = FILE_FLAG_FIRST_PIPE_INSTANCE;
  for (;;) {
    HANDLE pipe = CreateNamedPipeW(kControlPipeName, PIPE_ACCESS_DUPLEX | firstFlag,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                   PIPE_UNLIMITED_INSTANCES, 64 * 1024, kRequestBytes, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
      fprintf(stderr, "control pipe cannot be created: %lu\n", GetLastError());
      return;
    }
    firstFlag = 0;
    // A client may connect between the creation of the pipe and this call. ConnectNamedPipe then
    // returns FALSE with ERROR_PIPE_CONNECTED, although the connection is good.
    if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
      std::thread(ServeClient, std::ref(*backend), pipe).detach();
    } else {
      CloseHandle(pipe);
    }
  }
}

}  // namespace

void StartControlServer(ScriptedDeviceBackend& backend) { std::thread(ServeControlPipe, &backend).detach(); }

void MarkStartupDone() { g_StartupDone = true; }

}  // namespace corv::scripted
