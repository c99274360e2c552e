#include "service/wintablink/DrawingProtocol.h"

#include <cstdio>
#include <cstring>

#include "shared/win/UserObjectSecurity.h"

namespace corv {
namespace {

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

HANDLE CreateSection(const char16_t* name, SECURITY_ATTRIBUTES* security, bool* existed) {
  const HANDLE section =
      CreateFileMappingW(INVALID_HANDLE_VALUE, security, PAGE_READWRITE, 0, kDrawProtocolMapSize, Wide(name));
  *existed = section != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
  return section;
}

DrawProtocolMap* MapWhole(HANDLE section) {
  return static_cast<DrawProtocolMap*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, kDrawProtocolMapSize));
}

}  // namespace

CDrawingProtocol::CDrawingProtocol() {
  m_StopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_SlotFreed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  for (ClientPipe& client : m_ClientPipes) client.WriteDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CDrawingProtocol::~CDrawingProtocol() {
  Stop();
  std::lock_guard<std::mutex> lock(m_WriteLock);
  if (m_View != nullptr) UnmapViewOfFile(m_View);
  if (m_Section != nullptr) CloseHandle(m_Section);
  for (ClientPipe& client : m_ClientPipes) {
    if (client.WriteDone != nullptr) CloseHandle(client.WriteDone);
  }
  if (m_StopEvent != nullptr) CloseHandle(m_StopEvent);
  if (m_SlotFreed != nullptr) CloseHandle(m_SlotFreed);
}

bool CDrawingProtocol::CreateDrawProtocolMap() {
  CUserObjectSecurity security;
  bool existed = false;
  HANDLE section = CreateSection(kDrawProtocolMapGlobalName, security.Attributes(), &existed);
  if (section == nullptr) section = CreateSection(kDrawProtocolMapLocalName, security.Attributes(), &existed);
  if (section == nullptr) {
    std::printf("CreateFileMapping error %lu\n", GetLastError());
    return false;
  }
  DrawProtocolMap* view = MapWhole(section);
  if (view == nullptr) {
    std::printf("MapViewOfFile error %lu\n", GetLastError());
    CloseHandle(section);
    return false;
  }
  // A section that outlived a previous run still holds the clients' contexts
  // and the serials their queues count on: only the header is rewritten.
  if (!existed) std::memset(view, 0, kDrawProtocolMapSize);
  WriteDrawProtocolHeader(*view);
  std::lock_guard<std::mutex> lock(m_WriteLock);
  m_Section = section;
  m_View = view;
  return true;
}

int CDrawingProtocol::ReopenDrawProtocolMap() {
  // Read and write is all the service needs, and all an elevated client's
  // section grants the logged-on user.
  const HANDLE section = OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, Wide(kDrawProtocolMapGlobalName));
  if (section == nullptr) {
    std::printf("open global map error %lu\n", GetLastError());
    return -1;
  }
  DrawProtocolMap* view = MapWhole(section);
  if (view == nullptr) {
    std::printf("open global map error %lu\n", GetLastError());
    CloseHandle(section);
    return -1;
  }
  // Writers hold the lock for a whole packet, so the old view is released
  // only when no writer uses it.
  std::lock_guard<std::mutex> lock(m_WriteLock);
  if (m_View != nullptr) UnmapViewOfFile(m_View);
  if (m_Section != nullptr) CloseHandle(m_Section);
  m_Section = section;
  m_View = view;
  return 0;
}

bool CDrawingProtocol::Start() {
  if (m_AcceptThread != nullptr) return true;
  ResetEvent(m_StopEvent);
  m_AcceptThread = CreateThread(nullptr, 0, &CDrawingProtocol::AcceptThreadMain, this, 0, nullptr);
  return m_AcceptThread != nullptr;
}

void CDrawingProtocol::Stop() {
  if (m_AcceptThread != nullptr) {
    SetEvent(m_StopEvent);
    WaitForSingleObject(m_AcceptThread, INFINITE);
    CloseHandle(m_AcceptThread);
    m_AcceptThread = nullptr;
  }
  std::lock_guard<std::mutex> lock(m_WriteLock);
  for (ClientPipe& client : m_ClientPipes) {
    if (client.Pipe != nullptr) DropClient(client);
  }
}

DWORD WINAPI CDrawingProtocol::AcceptThreadMain(void* self) {
  static_cast<CDrawingProtocol*>(self)->AcceptDrawingClients();
  return 0;
}

void CDrawingProtocol::AcceptDrawingClients() {
  CUserObjectSecurity security;
  const HANDLE connected = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (connected == nullptr) return;
  for (;;) {
    int slot = -1;
    {
      std::lock_guard<std::mutex> lock(m_WriteLock);
      for (int i = 0; i < kClientSlots && slot < 0; ++i) {
        if (m_ClientPipes[i].Pipe == nullptr) slot = i;
      }
      m_NextClientSlot = slot;
    }
    if (slot < 0) {
      // Every slot serves a client: the next one is refused (no pipe
      // instance exists) until a write to a gone client frees a slot.
      const HANDLE waits[] = {m_StopEvent, m_SlotFreed};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) break;
      continue;
    }
    const HANDLE pipe = CreateNamedPipeW(Wide(kDrawingPipeName), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                         PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                         PIPE_UNLIMITED_INSTANCES, 0, 0, 0, security.Attributes());
    if (pipe == INVALID_HANDLE_VALUE) break;  // no further client is accepted
    OVERLAPPED overlapped = {};
    overlapped.hEvent = connected;
    ResetEvent(connected);
    bool ok = ConnectNamedPipe(pipe, &overlapped) != FALSE;
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!ok && error == ERROR_PIPE_CONNECTED) {
      ok = true;
    } else if (!ok && error == ERROR_IO_PENDING) {
      const HANDLE waits[] = {m_StopEvent, connected};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
        CancelIoEx(pipe, &overlapped);
        DWORD ignored = 0;
        GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
        CloseHandle(pipe);
        break;
      }
      DWORD ignored = 0;
      ok = GetOverlappedResult(pipe, &overlapped, &ignored, FALSE) != FALSE;
    }
    if (!ok) {
      CloseHandle(pipe);
      continue;
    }
    std::lock_guard<std::mutex> lock(m_WriteLock);
    m_ClientPipes[slot].Pipe = pipe;
  }
  CloseHandle(connected);
}

CDrawingProtocol::TabletStatus& CDrawingProtocol::StatusOf(uint64_t tabletId) {
  for (TabletStatus& t : m_Tablets) {
    if (t.Used && t.TabletId == tabletId) return t;
  }
  // A new tablet takes the next entry; with more tablets than entries the
  // oldest entry is reused (it then starts again from "nothing notified").
  TabletStatus& t = m_Tablets[m_NextTabletEntry];
  m_NextTabletEntry = (m_NextTabletEntry + 1) % static_cast<int>(sizeof m_Tablets / sizeof m_Tablets[0]);
  t = TabletStatus{tabletId, true, 0};
  return t;
}

void CDrawingProtocol::WritePacket(uint64_t tabletId, const WintabPacketInput& input) {
  std::lock_guard<std::mutex> lock(m_WriteLock);
  if (m_View == nullptr) return;
  const uint32_t serial = WriteDrawPacket(*m_View, input);
  TabletStatus& tablet = StatusOf(tabletId);
  const NotifyKind kind = NotifyKindFor(input.Status, tablet.LastNotified);
  NotifyDrawingClients(serial, kind);
  tablet.LastNotified = input.Status;
}

void CDrawingProtocol::NotifyDrawingClients(uint32_t serial, NotifyKind kind) {
  HANDLE pending[kClientSlots];
  int pendingSlots[kClientSlots];
  int pendingCount = 0;
  for (int i = 0; i < kClientSlots; ++i) {
    ClientPipe& client = m_ClientPipes[i];
    if (client.Pipe == nullptr) continue;
    client.Record = DrawNotification{serial, kind, {0, 0, 0}};
    client.Overlapped = {};
    client.Overlapped.hEvent = client.WriteDone;
    if (WriteFile(client.Pipe, &client.Record, sizeof client.Record, nullptr, &client.Overlapped)) continue;
    if (GetLastError() != ERROR_IO_PENDING) {
      DropClient(client);
      continue;
    }
    client.Pending = true;
    pending[pendingCount] = client.WriteDone;
    pendingSlots[pendingCount] = i;
    ++pendingCount;
  }
  if (pendingCount == 0) return;
  // All pending writes share one deadline.
  const ULONGLONG deadline = GetTickCount64() + kNotifyTimeoutMs;
  for (int k = 0; k < pendingCount; ++k) {
    ClientPipe& client = m_ClientPipes[pendingSlots[k]];
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    DWORD written = 0;
    const bool done = WaitForSingleObject(pending[k], left) == WAIT_OBJECT_0 &&
                      GetOverlappedResult(client.Pipe, &client.Overlapped, &written, FALSE) &&
                      written == sizeof client.Record;
    if (!done) DropClient(client);
    client.Pending = false;
  }
}

void CDrawingProtocol::DropClient(ClientPipe& client) {
  if (client.Pending) {
    // The record and the OVERLAPPED must outlive the write.
    CancelIoEx(client.Pipe, &client.Overlapped);
    DWORD ignored = 0;
    GetOverlappedResult(client.Pipe, &client.Overlapped, &ignored, TRUE);
  }
  CloseHandle(client.Pipe);
  client.Pipe = nullptr;
  client.Pending = false;
  SetEvent(m_SlotFreed);
}

int CDrawingProtocol::ClientCount() {
  std::lock_guard<std::mutex> lock(m_WriteLock);
  int count = 0;
  for (const ClientPipe& client : m_ClientPipes) count += client.Pipe != nullptr ? 1 : 0;
  return count;
}

// Never destroyed: tablet threads may write packets until the process ends.
CDrawingProtocol& DrawingProtocol() {
  static CDrawingProtocol* protocol = new CDrawingProtocol();
  return *protocol;
}

bool CreateDrawProtocolMap() { return DrawingProtocol().CreateDrawProtocolMap(); }

int ReopenDrawProtocolMap() { return DrawingProtocol().ReopenDrawProtocolMap(); }

void StartDrawingProtocol() { DrawingProtocol().Start(); }

}  // namespace corv
