#include "service/wintablink/DrawingProtocol.h"

#include <cstdio>
#include <cstring>

#include "shared/win/UserObjectSecurity.h"
#include "shared/win/WideText.h"

namespace corv {
namespace {

HANDLE CreateSection(const char16_t* name, SECURITY_ATTRIBUTES* security, bool* existed) {
  const HANDLE section =
      CreateFileMappingW(INVALID_HANDLE_VALUE, security, PAGE_READWRITE, 0, kDrawProtocolMapSize, Wide(name));
  *existed = section != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
  return section;
}

DrawProtocolMap* MapWhole(HANDLE section) {
  return static_cast<DrawProtocolMap*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, kDrawProtocolMapSize));
}

// The client's end is closed: its process has gone or unloaded the library.
bool IsBrokenPipe(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

}  // namespace

CDrawingProtocol::CDrawingProtocol() {
  m_StopEvent.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  m_SlotFreed.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  for (ClientPipe& client : m_ClientPipes) client.WriteDone.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // Room for more tablets than are plugged in at once, so that writing a
  // packet does not allocate.
  m_Tablets.reserve(16);
}

CDrawingProtocol::~CDrawingProtocol() {
  Stop();
  std::lock_guard<std::mutex> lock(m_WriteLock);
  if (m_View != nullptr) UnmapViewOfFile(m_View);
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
  m_Section.reset(section);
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
  m_Section.reset(section);
  m_View = view;
  return 0;
}

bool CDrawingProtocol::Start() {
  if (m_AcceptThread) return true;
  ResetEvent(m_StopEvent.get());
  m_AcceptThread.reset(CreateThread(nullptr, 0, &CDrawingProtocol::AcceptThreadMain, this, 0, nullptr));
  return m_AcceptThread.valid();
}

void CDrawingProtocol::Stop() {
  if (m_AcceptThread) {
    SetEvent(m_StopEvent.get());
    WaitForSingleObject(m_AcceptThread.get(), INFINITE);
    m_AcceptThread.reset();
  }
  std::lock_guard<std::mutex> lock(m_WriteLock);
  for (ClientPipe& client : m_ClientPipes) {
    if (client.Pipe) DropClient(client);
  }
}

DWORD WINAPI CDrawingProtocol::AcceptThreadMain(void* self) {
  static_cast<CDrawingProtocol*>(self)->AcceptDrawingClients();
  return 0;
}

void CDrawingProtocol::AcceptDrawingClients() {
  CUserObjectSecurity security;
  const ScopedHandle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!connected) return;
  for (;;) {
    int slot = -1;
    {
      std::lock_guard<std::mutex> lock(m_WriteLock);
      for (int i = 0; i < kClientSlots && slot < 0; ++i) {
        if (!m_ClientPipes[i].Pipe) slot = i;
      }
      m_NextClientSlot = slot;
    }
    if (slot < 0) {
      // Every slot is taken: no pipe instance exists, so the next client is
      // refused. While the pen lies idle no write finds out that a client
      // has gone, so look for gone clients now and again while the slots
      // stay full, often enough that a program still in its connect wait
      // gets in.
      if (DropGoneClients()) continue;
      const HANDLE waits[] = {m_StopEvent.get(), m_SlotFreed.get()};
      if (WaitForMultipleObjects(2, waits, FALSE, kGoneClientCheckMs) == WAIT_OBJECT_0) break;
      continue;
    }
    // Only processes of this machine load Wintab32.
    constexpr DWORD kMode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
    ScopedHandle pipe(CreateNamedPipeW(Wide(kDrawingPipeName), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, kMode,
                                       PIPE_UNLIMITED_INSTANCES, kNotifyBufferBytes, 0, 0, security.Attributes()));
    if (!pipe) break;  // no further client is accepted
    OVERLAPPED overlapped = {};
    overlapped.hEvent = connected.get();
    ResetEvent(connected.get());
    bool ok = ConnectNamedPipe(pipe.get(), &overlapped) != FALSE;
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!ok && error == ERROR_PIPE_CONNECTED) {
      ok = true;
    } else if (!ok && error == ERROR_IO_PENDING) {
      const HANDLE waits[] = {m_StopEvent.get(), connected.get()};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
        CancelIoEx(pipe.get(), &overlapped);
        DWORD ignored = 0;
        GetOverlappedResult(pipe.get(), &overlapped, &ignored, TRUE);
        break;
      }
      DWORD ignored = 0;
      ok = GetOverlappedResult(pipe.get(), &overlapped, &ignored, FALSE) != FALSE;
    }
    if (!ok) continue;
    std::lock_guard<std::mutex> lock(m_WriteLock);
    m_ClientPipes[slot].Pipe = std::move(pipe);
  }
}

CDrawingProtocol::TabletStatus& CDrawingProtocol::StatusOf(uint64_t tabletId) {
  TabletStatus* unused = nullptr;
  for (TabletStatus& t : m_Tablets) {
    if (t.Used && t.TabletId == tabletId) return t;
    if (!t.Used && unused == nullptr) unused = &t;
  }
  // A new tablet starts from "nothing notified" in an entry no live tablet
  // holds, so no tablet's stroke ever sees another's proximity state.
  if (unused == nullptr) unused = &m_Tablets.emplace_back();
  *unused = TabletStatus{tabletId, true, 0};
  return *unused;
}

void CDrawingProtocol::ForgetTablet(uint64_t tabletId) {
  std::lock_guard<std::mutex> lock(m_WriteLock);
  for (TabletStatus& t : m_Tablets) {
    if (t.Used && t.TabletId == tabletId) t = TabletStatus{};
  }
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

// Never waits: a client whose pipe is full (it has paused) skips this
// notification and finds the packet in the ring when it reads again; only a
// client whose end is closed is dropped.
void CDrawingProtocol::NotifyDrawingClients(uint32_t serial, NotifyKind kind) {
  for (ClientPipe& client : m_ClientPipes) {
    if (!client.Pipe || !ClientHasRoom(client)) continue;
    client.Record = DrawNotification{serial, kind, {0, 0, 0}};
    client.Overlapped = {};
    client.Overlapped.hEvent = client.WriteDone.get();
    if (WriteFile(client.Pipe.get(), &client.Record, sizeof client.Record, nullptr, &client.Overlapped)) continue;
    const DWORD error = GetLastError();
    if (error == ERROR_IO_PENDING) {
      client.Pending = true;  // written once the client reads again
    } else if (IsBrokenPipe(error)) {
      DropClient(client);
    } else {
      ++m_Skipped;
    }
  }
}

bool CDrawingProtocol::ClientHasRoom(ClientPipe& client) {
  if (!client.Pending) return true;
  // The write's event is set once it has completed. A wait, even of zero,
  // also lets the system finish the write's bookkeeping for this thread,
  // which under Wine a thread that never waits (a tablet thread with a
  // backlog) would otherwise never see.
  if (WaitForSingleObject(client.WriteDone.get(), 0) != WAIT_OBJECT_0) {
    ++m_Skipped;
    return false;
  }
  DWORD written = 0;
  if (!GetOverlappedResult(client.Pipe.get(), &client.Overlapped, &written, FALSE)) {
    const DWORD error = GetLastError();
    if (error == ERROR_IO_INCOMPLETE) {
      ++m_Skipped;
      return false;
    }
    if (IsBrokenPipe(error)) {
      client.Pending = false;
      DropClient(client);
      return false;
    }
  }
  client.Pending = false;
  return true;
}

void CDrawingProtocol::DropClient(ClientPipe& client) {
  if (client.Pending) {
    // The record and the OVERLAPPED must outlive the write.
    CancelIoEx(client.Pipe.get(), &client.Overlapped);
    DWORD ignored = 0;
    GetOverlappedResult(client.Pipe.get(), &client.Overlapped, &ignored, TRUE);
  }
  client.Pipe.reset();
  client.Pending = false;
  SetEvent(m_SlotFreed.get());
}

// Peeks without reading, so a live client's notifications and a pending
// write stay as they are. One slot at a time under the lock, so a packet
// waits for one peek at most.
bool CDrawingProtocol::DropGoneClients() {
  bool dropped = false;
  for (ClientPipe& client : m_ClientPipes) {
    std::lock_guard<std::mutex> lock(m_WriteLock);
    if (!client.Pipe || PeekNamedPipe(client.Pipe.get(), nullptr, 0, nullptr, nullptr, nullptr)) continue;
    if (!IsBrokenPipe(GetLastError())) continue;
    DropClient(client);
    dropped = true;
  }
  return dropped;
}

int CDrawingProtocol::ClientCount() {
  std::lock_guard<std::mutex> lock(m_WriteLock);
  int count = 0;
  for (const ClientPipe& client : m_ClientPipes) count += client.Pipe ? 1 : 0;
  return count;
}

uint64_t CDrawingProtocol::SkippedNotifications() {
  std::lock_guard<std::mutex> lock(m_WriteLock);
  return m_Skipped;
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
