// Client processes of wintab_test_client.exe for the Wine tests, the named
// events that pace them, and a wait on a condition.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "shared/win/ProgramFolder.h"
#include "tests/support/WaitUntil.h"

namespace corv::test {

// A client process whose output goes to a temporary file.
class ClientProcess {
 public:
  explicit ClientProcess(const std::wstring& arguments) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    GetTempFileNameW(temp, L"wtc", 0, m_OutputPath);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const HANDLE output = CreateFileW(m_OutputPath, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    const std::wstring folder = ProgramFolder();
    std::wstring commandLine = L"\"" + folder + L"\\wintab_test_client.exe\" " + arguments;
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                       &process)) {
      m_Process = process.hProcess;
      CloseHandle(process.hThread);
    }
    CloseHandle(output);
  }
  ~ClientProcess() {
    Kill();
    if (m_Process != nullptr) CloseHandle(m_Process);
    DeleteFileW(m_OutputPath);
  }
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;

  bool Started() const { return m_Process != nullptr; }
  // Signalled once the process has ended.
  HANDLE Handle() const { return m_Process; }
  // Ends the process at once, as a crash or the task manager does.
  void Kill() {
    if (m_Process != nullptr && WaitForSingleObject(m_Process, 0) == WAIT_TIMEOUT) {
      TerminateProcess(m_Process, 99);
      WaitForSingleObject(m_Process, 5000);
    }
  }
  // True once event is set; false when the process ended first or the time
  // ran out.
  bool WaitForEvent(HANDLE event, DWORD ms) const {
    const HANDLE setOrGone[] = {event, m_Process};
    return WaitForMultipleObjects(2, setOrGone, FALSE, ms) == WAIT_OBJECT_0;
  }
  // Exit code, or -1 when it did not end in time.
  int Wait(DWORD ms) {
    if (m_Process == nullptr || WaitForSingleObject(m_Process, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_Process, &code);
    return static_cast<int>(code);
  }
  std::vector<std::string> Lines() const {
    std::ifstream in(m_OutputPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  bool HasLine(const std::string& line) const {
    const std::vector<std::string> lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The first line that starts with prefix, without the prefix; empty when none.
  std::string Line(const std::string& prefix) const {
    for (const std::string& line : Lines()) {
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return {};
  }

 private:
  HANDLE m_Process = nullptr;
  wchar_t m_OutputPath[MAX_PATH] = {};
};

// The first lines of a quick-free client: six frees of a library freed right
// after its load, each back within 0.5 s, and no thread of those loads left.
// Empty when they are so; otherwise what is wrong.
inline std::string QuickFreeFault(const std::vector<std::string>& lines) {
  if (lines.size() < 7) return "too few lines";
  std::string fault;
  for (int round = 0; round < 6; ++round) {
    int seen = -1;
    long long ms = -1;
    if (std::sscanf(lines[round].c_str(), "FREE %d %lld", &seen, &ms) != 2 || seen != round) {
      fault += "unexpected '" + lines[round] + "'; ";
    } else if (ms >= 500) {
      fault += "free " + std::to_string(round) + " took " + std::to_string(ms) + " ms; ";
    }
  }
  if (lines[6] != "LEFT 0") fault += "threads stayed behind: " + lines[6];
  return fault;
}

class NamedEvent {
 public:
  // An auto-reset event lets one waiter through per signal.
  explicit NamedEvent(const std::wstring& name, bool manualReset = true) : Name(name) {
    Handle = CreateEventW(nullptr, manualReset, FALSE, name.c_str());
  }
  ~NamedEvent() { CloseHandle(Handle); }
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;
  std::wstring Name;
  HANDLE Handle;
};

// Clients load the library by name, as drawing programs do; Wine's own
// wintab32 must not win. Wine reads the override for the client program from
// this prefix's per-program settings (an override in the environment does not
// reach child processes).
inline void PreferOurLibraryInChildren() {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\wintab_test_client.exe\\DllOverrides", 0,
                      nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
    const wchar_t value[] = L"native";
    RegSetValueExW(key, L"wintab32", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);
  }
}

}  // namespace corv::test
