/*
 * Runs the scripted service as a child process and talks to it in text requests over a named pipe.
 * Launch starts the process and keeps a pipe only if that very process serves it; Start then also
 * polls until start-up is done. The plug, play and list methods build one line, pass it through
 * Command, and either check for a leading "ok" or parse the lines after the first. The process and
 * pipe handles are shared by these methods without a lock, so one thread at a time should use an
 * object.
 */
#include "tests/support/ScriptedService.h"

#include <tlhelp32.h>

#include <cstdio>
#include <sstream>

#include "service/scripted/ScriptedControl.h"
#include "shared/core/ServiceMessages.h"
#include "tests/support/WaitUntil.h"

namespace corv::testing {

namespace {
constexpr DWORD kStartTimeoutMs = 15000;
// Size of one read, not a limit on the reply: Command goes on reading while a message has more
// data.
constexpr DWORD kReplyBytes = 256 * 1024;

// Widens char by char without a code page conversion, so arguments should be plain ASCII.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Quotes only what the child would otherwise split: t1 family=hid2 contains a space and is wrapped
// in quotes to arrive as one argument, while --admin=0 passes unchanged.
std::string QuoteArgument(const std::string& argument) {
  if (argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}
}  // namespace

ScriptedTablet ScriptedTablet::Family(const std::string& name, const std::string& family) {
  ScriptedTablet tablet;
  tablet.Name = name;
  scripted::FamilyDescription(family, tablet.Description);
  return tablet;
}

std::string ListedTablet::Field(const std::string& key) const {
  auto it = Fields.find(key);
  return it == Fields.end() ? std::string() : it->second;
}
// The leading "0" turns a missing or empty field into 0 where stoul would throw; "12" becomes
// "012", still twelve because the base is given.
uint32_t ListedTablet::Number(const std::string& key) const { return std::stoul("0" + Field(key), nullptr, 10); }
uint32_t ListedTablet::Hex(const std::string& key) const { return std::stoul("0" + Field(key), nullptr, 16); }

// A service still running is asked to quit first; it is terminated only if it has not ended within
// the time Quit allows.
ScriptedService::~ScriptedService() {
  if (m_Process != nullptr) {
    if (WaitForSingleObject(m_Process, 0) == WAIT_TIMEOUT && !Quit()) TerminateProcess(m_Process, 1);
    Close();
  }
}

std::wstring ScriptedService::ProgramFolder() {
  wchar_t module[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring folder(module, length);
  // Without a backslash, npos + 1 wraps to 0 and the folder is empty.
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

bool ScriptedService::Start(const std::vector<std::string>& arguments) {
  if (!Launch(arguments)) return false;
  bool done = false;
  // The end of the process also stops the polling, so that a crash doesn't use up the whole
  // timeout; done then stays false and tells the two outcomes apart.
  test::WaitUntil([&] { return (done = StartupDone()) || WaitForSingleObject(m_Process, 0) != WAIT_TIMEOUT; },
                  kStartTimeoutMs, 20);
  return done;
}

bool ScriptedService::StartupDone() {
  const std::string reply = Command("startup");
  // A build whose pipe comes up only after start-up does not know the request.
  return reply == "ok done" || reply.rfind("error unknown command", 0) == 0;
}

// Works once per object: m_Process stays set after Quit and after a failed start, so that the exit
// code can still be read, and a second call returns false.
bool ScriptedService::Launch(const std::vector<std::string>& arguments) {
  if (m_Process != nullptr) return false;
  const std::wstring program = Program.empty() ? ProgramFolder() + L"CorvennaScripted.exe" : Program;
  std::wstring command = L"\"" + program + L"\"";
  for (const std::string& argument : arguments) command += L" " + Widen(QuoteArgument(argument));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write to the command line, hence the string's own mutable buffer.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    fprintf(stderr, "CorvennaScripted.exe could not be started: error %lu\n", GetLastError());
    return false;
  }
  CloseHandle(process.hThread);
  m_Process = process.hProcess;
  m_ProcessId = process.dwProcessId;
  // Only the sleeps are counted: 15000 / 50 gives up to 300 tries.
  for (DWORD waited = 0; waited < kStartTimeoutMs; waited += 50) {
    if (WaitForSingleObject(m_Process, 0) != WAIT_TIMEOUT) {
      ReportEarlyEnd();
      return false;
    }
    if (Connect()) {
      // Only this process's pipe counts: another copy may still be serving.
      ULONG server = 0;
      if (GetNamedPipeServerProcessId(m_Pipe, &server) && server == m_ProcessId) return true;
      CloseHandle(m_Pipe);
      m_Pipe = INVALID_HANDLE_VALUE;
    }
    Sleep(50);
  }
  fprintf(stderr, "CorvennaScripted.exe runs but its control pipe did not come up\n");
  return false;
}

// A start that fails at random in a loaded run says why, in the test's log.
void ScriptedService::ReportEarlyEnd() {
  DWORD code = 0;
  GetExitCodeProcess(m_Process, &code);
  // The open succeeds only while some process keeps the named mutex, and ours has already ended.
  HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, reinterpret_cast<const wchar_t*>(kServiceMutexName));
  fprintf(stderr, "CorvennaScripted.exe ended at once with exit code %lu; %s\n", code,
          other != nullptr ? "another copy holds the one-copy mutex" : "no other copy runs");
  if (other != nullptr) CloseHandle(other);
}

bool ScriptedService::Connect() {
  m_Pipe = CreateFileW(scripted::kControlPipeName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (m_Pipe == INVALID_HANDLE_VALUE) return false;
  // A client end opens in byte mode. Message mode makes ReadFile stop at the end of a message and
  // report a longer one with ERROR_MORE_DATA, which Command needs to know where a reply ends.
  DWORD mode = PIPE_READMODE_MESSAGE;
  SetNamedPipeHandleState(m_Pipe, &mode, nullptr, nullptr);
  return true;
}

void ScriptedService::Close() {
  if (m_Pipe != INVALID_HANDLE_VALUE) CloseHandle(m_Pipe);
  m_Pipe = INVALID_HANDLE_VALUE;
  if (m_Process != nullptr) CloseHandle(m_Process);
  m_Process = nullptr;
}

std::string ScriptedService::Command(const std::string& line) {
  if (m_Pipe == INVALID_HANDLE_VALUE) return "error not connected";
  DWORD written = 0;
  if (!WriteFile(m_Pipe, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) return "error write";
  std::string reply;
  std::vector<char> buffer(kReplyBytes);
  for (;;) {
    DWORD read = 0;
    BOOL ok = ReadFile(m_Pipe, buffer.data(), kReplyBytes, &read, nullptr);
    // The piece is kept before the result is checked, because a read that fails with
    // ERROR_MORE_DATA has still filled the buffer: a 600 KiB reply comes as 256, 256 and 88 KiB.
    reply.append(buffer.data(), read);
    if (ok) return reply;
    if (GetLastError() != ERROR_MORE_DATA) return "error read";
  }
}

bool ScriptedService::Plug(const ScriptedTablet& tablet, std::string* path) {
  std::string reply = Command("plug " + tablet.Name + " " + scripted::ToPlugArguments(tablet.Description));
  if (reply.rfind("ok ", 0) != 0) return false;
  // Drops the three characters of "ok "; the rest of the reply is the path.
  if (path) *path = reply.substr(3);
  return true;
}

bool ScriptedService::Arrive(const std::string& name) { return Ok("arrive " + name); }
bool ScriptedService::Unplug(const std::string& name) { return Ok("unplug " + name); }

bool ScriptedService::Play(const std::string& name, const std::vector<uint8_t>& report) {
  return Ok("play " + name + " " + scripted::ToHex(report.data(), report.size()));
}

bool ScriptedService::PlayPaced(const std::string& name, const std::vector<std::vector<uint8_t>>& reports,
                                uint32_t intervalUs) {
  // For t1 and 1000 the line starts "play t1 every=1000", and each report adds a space and its hex
  // text.
  std::string line = "play " + name + " every=" + std::to_string(intervalUs);
  for (const std::vector<uint8_t>& report : reports) line += " " + scripted::ToHex(report.data(), report.size());
  return Ok(line);
}

std::vector<WrittenReport> ScriptedService::Written(const std::string& name) {
  std::vector<WrittenReport> written;
  std::istringstream reply(Command("written " + name));
  std::string line;
  // The first line is the status and is skipped. A failed request returns a single line, so the
  // caller gets an empty list.
  std::getline(reply, line);
  while (std::getline(reply, line)) {
    std::istringstream fields(line);
    WrittenReport report;
    std::string hex;
    fields >> report.Milliseconds >> hex;
    scripted::FromHex(hex, report.Bytes);
    written.push_back(report);
  }
  return written;
}

std::vector<ListedTablet> ScriptedService::List() {
  std::vector<ListedTablet> tablets;
  std::istringstream reply(Command("list"));
  std::string line;
  std::getline(reply, line);
  while (std::getline(reply, line)) {
    ListedTablet tablet;
    // The model name ends the line and may hold spaces.
    size_t model = line.find(" model=");
    if (model != std::string::npos) {
      tablet.Fields["model"] = line.substr(model + 7);
      line.erase(model);
    }
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      // Splits at the first '=', so a value may hold another one; words without any are ignored.
      size_t equals = word.find('=');
      if (equals != std::string::npos) tablet.Fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    tablet.Handle = std::stoull("0" + tablet.Field("handle"));
    tablets.push_back(tablet);
  }
  return tablets;
}

std::vector<std::string> ScriptedService::Launches() {
  std::vector<std::string> launches;
  std::istringstream reply(Command("launches"));
  std::string line;
  std::getline(reply, line);
  while (std::getline(reply, line)) launches.push_back(line);
  return launches;
}

bool ScriptedService::SetAdmin(bool isAdmin) { return Ok(isAdmin ? "admin 1" : "admin 0"); }

// The reply to "quit" is ignored, since the process may end before answering; its end within ten
// seconds is what counts. The process handle stays open for WaitForExit until the destructor
// closes it.
bool ScriptedService::Quit() {
  if (m_Process == nullptr) return false;
  Command("quit");
  bool ended = WaitForSingleObject(m_Process, 10000) == WAIT_OBJECT_0;
  if (m_Pipe != INVALID_HANDLE_VALUE) CloseHandle(m_Pipe);
  m_Pipe = INVALID_HANDLE_VALUE;
  return ended;
}

DWORD ScriptedService::HandleCount() const {
  DWORD count = 0;
  GetProcessHandleCount(m_Process, &count);
  return count;
}

DWORD ScriptedService::ThreadCount() const {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  DWORD count = 0;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    // A thread snapshot covers the whole system, so threads are matched by their owner.
    if (entry.th32OwnerProcessID == m_ProcessId) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

DWORD ScriptedService::WaitForExit(DWORD timeoutMs) {
  WaitForSingleObject(m_Process, timeoutMs);
  // GetExitCodeProcess reports STILL_ACTIVE for a running process too, so a timeout needs no
  // branch of its own.
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(m_Process, &code);
  return code;
}

}  // namespace corv::testing
