#include "service/link/SettingsPipeServer.h"

#include "service/link/ServiceSettingsLinkHost.h"
#include "service/device/TabletList.h"
#include "service/link/core/SettingsRequestHandler.h"
#include "shared/core/SettingsLink.h"
#include "shared/win/UserObjectSecurity.h"

namespace corv {

CSettingsPipeServer::CSettingsPipeServer(SettingsLinkHost& host, std::recursive_mutex* tabletListLock,
                                         HANDLE stopEvent)
    : m_Host(host),
      m_TabletListLock(tabletListLock),
      m_StopEvent(stopEvent),
      m_IoEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

namespace {

// Whether some process already has an instance of the pipe. Wine ignores
// FILE_FLAG_FIRST_PIPE_INSTANCE, so the name is checked here as well.
bool PipeNameTaken() {
  if (WaitNamedPipeW(reinterpret_cast<const wchar_t*>(kSettingsPipeName), 1)) return true;
  return GetLastError() == ERROR_SEM_TIMEOUT;  // an instance exists but is busy
}

}  // namespace

bool CSettingsPipeServer::CreateInstance(bool first) {
  if (first && PipeNameTaken()) return false;
  CUserObjectSecurity security;
  // The first instance must be ours: a process that took the name before the
  // service would otherwise receive every settings request. Buffers hold one
  // whole message each way.
  m_Pipe.reset(CreateNamedPipeW(reinterpret_cast<const wchar_t*>(kSettingsPipeName),
                                PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
                                PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                PIPE_UNLIMITED_INSTANCES, kSettingsMessageMax, kSettingsMessageMax, 0,
                                security.Attributes()));
  return m_Pipe.valid();
}

// Waits for an overlapped operation started on the pipe.
CSettingsPipeServer::Wait CSettingsPipeServer::Complete(BOOL started, DWORD& transferred) {
  transferred = 0;
  if (!started) {
    DWORD error = GetLastError();
    if (error != ERROR_IO_PENDING) return Wait::Failed;
    HANDLE events[2] = {m_IoEvent.get(), m_StopEvent};
    DWORD count = m_StopEvent ? 2 : 1;
    DWORD which = WaitForMultipleObjects(count, events, FALSE, INFINITE);
    if (which != WAIT_OBJECT_0) {
      CancelIo(m_Pipe.get());
      GetOverlappedResult(m_Pipe.get(), &m_Overlapped, &transferred, TRUE);
      return Wait::Stopped;
    }
  }
  if (!GetOverlappedResult(m_Pipe.get(), &m_Overlapped, &transferred, TRUE)) return Wait::Failed;
  return Wait::Done;
}

CSettingsPipeServer::Wait CSettingsPipeServer::WaitForClient() {
  m_Overlapped = OVERLAPPED{};
  m_Overlapped.hEvent = m_IoEvent.get();
  ResetEvent(m_IoEvent.get());
  if (ConnectNamedPipe(m_Pipe.get(), &m_Overlapped)) return Wait::Done;
  // A client that connected before the wait counts as connected.
  if (GetLastError() == ERROR_PIPE_CONNECTED) return Wait::Done;
  DWORD transferred;
  return Complete(FALSE, transferred);
}

void CSettingsPipeServer::WriteReply(const uint8_t* bytes, size_t length) {
  m_Overlapped = OVERLAPPED{};
  m_Overlapped.hEvent = m_IoEvent.get();
  ResetEvent(m_IoEvent.get());
  DWORD written;
  // A failed write shows at the next read, which ends the connection.
  Complete(WriteFile(m_Pipe.get(), bytes, static_cast<DWORD>(length), nullptr, &m_Overlapped), written);
}

CSettingsPipeServer::Wait CSettingsPipeServer::DispatchSettingsRequests() {
  for (;;) {
    if (m_StopEvent && WaitForSingleObject(m_StopEvent, 0) == WAIT_OBJECT_0) return Wait::Stopped;
    m_Overlapped = OVERLAPPED{};
    m_Overlapped.hEvent = m_IoEvent.get();
    ResetEvent(m_IoEvent.get());
    DWORD received;
    // A message longer than the buffer fails with ERROR_MORE_DATA: the client
    // broke the protocol, so its connection ends.
    Wait result = Complete(ReadFile(m_Pipe.get(), m_RequestBuffer, sizeof(m_RequestBuffer), nullptr, &m_Overlapped),
                           received);
    if (result != Wait::Done) return result;
    if (received < sizeof(wire::SettingsMessageHeader)) continue;
    {
      std::unique_lock<std::recursive_mutex> lock;
      if (m_TabletListLock) lock = std::unique_lock<std::recursive_mutex>(*m_TabletListLock);
      HandleRequest(m_RequestBuffer, received, m_Host, m_Reply);
      m_Host.RequestHandled();
    }
    if (m_Reply.Length > 0) WriteReply(m_Reply.Bytes, m_Reply.Length);
  }
}

bool CSettingsPipeServer::Serve() {
  if (!m_IoEvent || !CreateInstance(true)) return false;
  for (;;) {
    Wait waited = WaitForClient();
    if (waited == Wait::Stopped) return true;
    if (waited == Wait::Done) {
      if (DispatchSettingsRequests() == Wait::Stopped) return true;
    }
    // Disconnecting closes the client's end; the same instance then waits
    // for the next client, so the name is never free for another process.
    if (!DisconnectNamedPipe(m_Pipe.get())) {
      m_Pipe.reset();
      if (!CreateInstance(true)) return false;
    }
  }
}

void ServeSettingsPipe() {
  static CServiceSettingsLinkHost host;
  CSettingsPipeServer server(host, &TabletListLock(), nullptr);
  server.Serve();
}

}  // namespace corv
