// The service's end of the Wintab link: the shared section DrawProtocolMap,
// the thread that accepts Wintab32 clients on the notification pipe, and the
// packet writer that fills the ring and notifies every client.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "service/wintablink/core/WintabPacketValues.h"
#include "shared/core/DrawProtocol.h"
#include "shared/win/ScopedHandle.h"

namespace corv {

class CDrawingProtocol {
 public:
  static constexpr int kClientSlots = 30;
  // Each client's pipe buffers this much: more than a second of
  // notifications at 1000 reports a second, so a client that pauses that
  // long misses none.
  static constexpr DWORD kNotifyBufferBytes = 16 * 1024;
  // How often, while every slot is taken, the accept thread looks for
  // clients that have gone: well within the 1 s a loading client waits for
  // a free pipe instance.
  static constexpr DWORD kGoneClientCheckMs = 200;

  CDrawingProtocol();
  ~CDrawingProtocol();
  CDrawingProtocol(const CDrawingProtocol&) = delete;
  CDrawingProtocol& operator=(const CDrawingProtocol&) = delete;

  // Creates (or joins) the section, global when allowed, else local.
  bool CreateDrawProtocolMap();
  // Switches to the global section an elevated client made; 0 or -1.
  int ReopenDrawProtocolMap();
  // Starts the thread that accepts clients.
  bool Start();
  // Ends the accept thread and drops every client (the service itself never
  // stops it; tests do).
  void Stop();

  // Publishes one packet of a tablet and notifies every client. The status
  // is already in Wintab form. Without a section nothing happens.
  void WritePacket(uint64_t tabletId, const WintabPacketInput& input);
  // The tablet has gone and writes no further packet (its last one, the
  // leave packet, is out): a tablet plugged in later may take its entry.
  void ForgetTablet(uint64_t tabletId);

  DrawProtocolMap* View() const { return m_View; }
  int ClientCount();
  // Notifications not sent because the client's pipe was still full.
  uint64_t SkippedNotifications();

 private:
  // A write that could not complete at once stays pending in the system
  // with its record and OVERLAPPED; until it completes the client gets no
  // further notification.
  struct ClientPipe {
    ScopedHandle Pipe;
    ScopedHandle WriteDone;
    OVERLAPPED Overlapped = {};
    DrawNotification Record = {};
    bool Pending = false;
  };
  struct TabletStatus {
    uint64_t TabletId = 0;
    bool Used = false;
    uint8_t LastNotified = 0;
  };

  static DWORD WINAPI AcceptThreadMain(void* self);
  void AcceptDrawingClients();
  void NotifyDrawingClients(uint32_t serial, NotifyKind kind);
  // False when the client's earlier write is still waiting for room.
  bool ClientHasRoom(ClientPipe& client);
  void DropClient(ClientPipe& client);
  // Frees the slots whose client has closed its end (its process ended or
  // unloaded the library); true when it freed any.
  bool DropGoneClients();
  TabletStatus& StatusOf(uint64_t tabletId);

  std::mutex m_WriteLock;  // one packet and its notifications at a time; guards the view and client slots
  ScopedHandle m_Section;
  DrawProtocolMap* m_View = nullptr;
  ClientPipe m_ClientPipes[kClientSlots];
  uint64_t m_Skipped = 0;
  int m_NextClientSlot = 0;
  // One entry per tablet that has written packets and not gone; a live
  // tablet's entry is never handed to another.
  std::vector<TabletStatus> m_Tablets;

  ScopedHandle m_AcceptThread;
  ScopedHandle m_StopEvent;
  ScopedHandle m_SlotFreed;
};

// The service's one instance and the operations start-up and the window
// thread call.
CDrawingProtocol& DrawingProtocol();
bool CreateDrawProtocolMap();
int ReopenDrawProtocolMap();
void StartDrawingProtocol();

}  // namespace corv
