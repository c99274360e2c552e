// The settings pipe's server end: one instance of "\\.\pipe\LantrelMessage",
// one client at a time, each request answered by HandleRequest on the
// serving thread (the service's main thread).
#pragma once

#include <windows.h>

#include <mutex>

#include "service/link/core/SettingsLinkHost.h"
#include "service/link/core/SettingsRequestHandler.h"
#include "shared/win/ScopedHandle.h"

namespace corv {

class CSettingsPipeServer {
 public:
  // `tabletListLock` (may be null) is held from the resolution of a request's
  // tablet handle to the end of its handler; `stopEvent` (may be null) ends
  // Serve() when signalled.
  CSettingsPipeServer(SettingsLinkHost& host, std::recursive_mutex* tabletListLock, HANDLE stopEvent);
  CSettingsPipeServer(const CSettingsPipeServer&) = delete;
  CSettingsPipeServer& operator=(const CSettingsPipeServer&) = delete;

  // Serves clients one after the other. Returns false when no pipe instance
  // could be created (another process owns the name, or the system refused),
  // true when stopped.
  bool Serve();

 private:
  enum class Wait { Done, Failed, Stopped };

  bool CreateInstance(bool first);
  Wait WaitForClient();
  // Serves one connected client until a read fails or the server is stopped.
  Wait DispatchSettingsRequests();
  Wait Complete(BOOL started, DWORD& transferred);
  void WriteReply(const uint8_t* bytes, size_t length);

  SettingsLinkHost& m_Host;
  std::recursive_mutex* m_TabletListLock;
  HANDLE m_StopEvent;  // the caller's
  ScopedHandle m_Pipe;
  ScopedHandle m_IoEvent;
  OVERLAPPED m_Overlapped{};
  uint8_t m_RequestBuffer[kSettingsMessageMax];
  SettingsReply m_Reply;
};

// The service's main-thread loop over its own tablets; returns only when a
// pipe instance cannot be created or the service is told to quit.
void ServeSettingsPipe();

}  // namespace corv
