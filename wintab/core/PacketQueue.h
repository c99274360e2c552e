// The queue of one context: the ring serials from its ReadSerial up to the
// section's WriteSerial. The caller holds the context mutex and has checked
// the handle. Serials wrap: they are compared by signed difference, and a
// read position the ring cannot serve is moved before use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/core/DrawProtocol.h"
#include "wintab/core/PacketBuffer.h"
#include "wintab/core/PacketBuilder.h"

namespace corv::wintab {

// Packets the ring holds whole behind the write serial W: the service may be
// writing the slot of W (the packet W - 1000) at any moment, and a packet is
// built with the one before it.
inline constexpr uint32_t kWholePackets = kPacketRingSize - 2;

// The read position a context can use: a position ahead of the write serial
// (a section restarted under it, or garbage) restarts at the write serial;
// one further behind than the ring holds whole restarts at the oldest packet
// it holds whole.
uint32_t UsableReadSerial(uint32_t readSerial, uint32_t writeSerial);

class PacketQueue {
 public:
  // tickCount is the time stamp for packets without relative time;
  // contextBytes the width of a context handle in the client. The context's
  // packet format is read once, here: every packet of a call has the size
  // that was measured for it, whatever another process writes meanwhile.
  PacketQueue(DrawProtocolMap& map, int h, uint32_t tickCount, size_t contextBytes);

  // Both lcPktData and lcPktMode zero: the context delivers no packets.
  bool DeliversNothing() const;
  // A disabled context's queue is empty: gets, peeks, flushes and
  // WTPacket find nothing until it is enabled again.
  bool IsEnabled() const;

  // Builds up to maxPkts queued packets (at most queueSize when it is
  // positive) into buffer; with a null buffer flushes up to maxPkts.
  // A peek leaves the read position as it was. Returns the packet count.
  int PacketsGet(int maxPkts, uint8_t* buffer, int32_t queueSize, bool peek);

  // Builds the packet of a queued serial and removes it and all older ones;
  // false for a serial the ring no longer holds whole.
  bool Packet(uint32_t serial, uint8_t* buffer);

  // Copies the packets of the serials begin to end (at most maxPkts) through
  // Packet; copied receives their count. Returns the number of serials from
  // begin to the smaller of end and the newest packet.
  int DataGet(uint32_t begin, uint32_t end, int maxPkts, uint8_t* buffer, int* copied, bool peek);

  // The same three into the library's own memory, grown to the packets the
  // call can return; out.Size() is then their bytes. Memory that cannot be
  // had leaves the queue as it was: no packet, result 0 (and copied 0).
  int PacketsGet(int maxPkts, PacketBuffer& out, int32_t queueSize, bool peek);
  bool Packet(uint32_t serial, PacketBuffer& out);
  int DataGet(uint32_t begin, uint32_t end, int maxPkts, PacketBuffer& out, int* copied, bool peek);

  size_t PacketBytes() const;

 private:
  // The most packets a get or a range could build now: the buffer they need.
  // A call given this as its maxPkts returns what it would with a larger one,
  // as if the service's later packets had come after the call.
  int MostPacketsGet(int maxPkts, int32_t queueSize) const;
  int MostDataGet(uint32_t begin, uint32_t end, int maxPkts) const;

  // Builds the packet of serial at out. The service writes the ring without
  // a lock: false when it reached the packet's slot or its predecessor's
  // while they were copied (the copy may mix two packets).
  bool BuildWhole(uint32_t serial, uint8_t* out) const;

  DrawProtocolMap& m_Map;
  int m_Handle;
  PacketFormat m_Format;
  uint32_t m_TickCount;
  size_t m_ContextBytes;
};

}  // namespace corv::wintab
