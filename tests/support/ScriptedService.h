// Starts the scripted-tablet service (CorvennaScripted.exe, beside the test
// executable) in its own process and drives it through its control pipe:
// plug tablets in, play their input reports, unplug them, read back what the
// service wrote to them and list the service's tablets.
//
//   ScriptedService service;
//   ASSERT_TRUE(service.Start());
//   ScriptedTablet tablet = ScriptedTablet::Family("t1", "hid2");
//   ASSERT_TRUE(service.Plug(tablet));
//   service.Play("t1", {0x02, 0xA1, ...});
//   auto writes = service.Written("t1");   // the mode commands
//   service.Unplug("t1");
//   service.Quit();
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "service/scripted/ScriptedTabletDescription.h"

namespace corv::testing {

using scripted::ScriptedTabletDescription;

// A tablet to plug in: a name the control commands use and its description.
struct ScriptedTablet {
  std::string Name;
  ScriptedTabletDescription Description;

  // One of the five controller families: "hid2", "hid3tilt", "6a2e",
  // "winusb47", "winusb4d" (see ScriptedTabletDescription.h).
  static ScriptedTablet Family(const std::string& name, const std::string& family);
};

struct WrittenReport {
  uint64_t Milliseconds = 0;  // since the tablet was plugged in
  std::vector<uint8_t> Bytes;
};

// One tablet of the service's list, as "list" reports it.
struct ListedTablet {
  uint64_t Handle = 0;
  std::map<std::string, std::string> Fields;  // vid, pid, maxx, ..., threads, reports, done, path, model
  std::string Field(const std::string& key) const;
  uint32_t Number(const std::string& key) const;  // decimal fields
  uint32_t Hex(const std::string& key) const;     // vid, pid, firmware, inrange, outrange
};

class ScriptedService {
 public:
  ScriptedService() = default;
  ScriptedService(const ScriptedService&) = delete;
  ScriptedService& operator=(const ScriptedService&) = delete;
  ~ScriptedService();  // quits the service (or ends it) when it still runs

  // The program started; empty: CorvennaScripted.exe beside this executable.
  // Benchmarks set another build's to compare the two in one run.
  std::wstring Program;

  // Starts the service with extra arguments ("--digitizer", "--admin=0",
  // "--plug", "<name> family=hid2") and waits until its control pipe answers
  // and start-up has opened the tablets present.
  bool Start(const std::vector<std::string>& arguments = {});
  // The same, but returns once the control pipe answers: start-up may still
  // be opening the tablets present (one plugged with holdopen=1 waits for
  // Release).
  bool Launch(const std::vector<std::string>& arguments = {});
  // Start-up has opened the tablets present.
  bool StartupDone();
  // Sends one request line; the reply, or "error ..." when the pipe failed.
  std::string Command(const std::string& line);
  bool Ok(const std::string& line) { return Command(line).rfind("ok", 0) == 0; }

  bool Plug(const ScriptedTablet& tablet, std::string* path = nullptr);
  bool Arrive(const std::string& name);
  bool Unplug(const std::string& name);
  // An open of the tablet waits (plugged with holdopen=1); Release lets it go on.
  bool Held(const std::string& name) { return Ok("held " + name); }
  bool Release(const std::string& name) { return Ok("release " + name); }
  bool Play(const std::string& name, const std::vector<uint8_t>& report);
  // Queues the reports to be read one every intervalUs microseconds, after
  // those still queued (one request for all of them).
  bool PlayPaced(const std::string& name, const std::vector<std::vector<uint8_t>>& reports, uint32_t intervalUs);
  std::vector<WrittenReport> Written(const std::string& name);
  std::vector<ListedTablet> List();
  std::vector<std::string> Launches();
  bool SetAdmin(bool isAdmin);
  // Asks the service to shut down and waits for its process to end.
  bool Quit();

  HANDLE Process() const { return m_Process; }
  DWORD ProcessId() const { return m_ProcessId; }
  // The service process's open handles and threads.
  DWORD HandleCount() const;
  DWORD ThreadCount() const;
  // Waits for the process to end; its exit code, or STILL_ACTIVE.
  DWORD WaitForExit(DWORD timeoutMs);

  // The folder of the running executable, with a trailing backslash.
  static std::wstring ProgramFolder();

 private:
  void ReportEarlyEnd();
  bool Connect();
  void Close();

  HANDLE m_Process = nullptr;
  DWORD m_ProcessId = 0;
  HANDLE m_Pipe = INVALID_HANDLE_VALUE;
};

}  // namespace corv::testing
