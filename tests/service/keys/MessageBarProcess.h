// A real "MsgDisplay" window in another process (keys_window_helper.exe) that
// logs every on-screen text it receives; optionally one that hangs.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/service/keys/TestWindow.h"

namespace corv::test {

// Starts the helper program with a log path, waits for its window to appear and ends the process
// again on destruction. Log reads the whole file anew on each call, and gives an empty text if it
// can't be opened. The log path is the same for each instance, so only one should live at a time.
class MessageBarProcess {
 public:
  explicit MessageBarProcess(bool hang = false) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    LogPath = std::wstring(temp) + L"corv-keys-osd.log";
    // Removes the log of an earlier run, whose texts would otherwise be read as new.
    DeleteFileW(LogPath.c_str());
    const std::wstring program = ExeFolder() + L"keys_window_helper.exe";
    std::wstring command = L"\"" + program + L"\" msgdisplay \"" + LogPath + L"\"" + (hang ? L" hang" : L"");
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &m_Process)) {
      CloseHandle(m_Process.hThread);
      PumpUntil([] { return FindWindowW(L"MsgDisplay", nullptr) != nullptr; });
    }
  }
  ~MessageBarProcess() {
    if (m_Process.hProcess) {
      TerminateProcess(m_Process.hProcess, 0);
      // Termination is asynchronous; waiting lets the helper's file handles close before the log
      // is deleted.
      WaitForSingleObject(m_Process.hProcess, 5000);
      CloseHandle(m_Process.hProcess);
    }
    DeleteFileW(LogPath.c_str());
  }
  MessageBarProcess(const MessageBarProcess&) = delete;
  MessageBarProcess& operator=(const MessageBarProcess&) = delete;

  std::string Log() const {
    std::string text;
    if (FILE* log = _wfopen(LogPath.c_str(), L"rb")) {
      char buffer[512];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof(buffer), log)) > 0) text.append(buffer, n);
      std::fclose(log);
    }
    return text;
  }

  std::wstring LogPath;

 private:
  PROCESS_INFORMATION m_Process = {};
};

}  // namespace corv::test
