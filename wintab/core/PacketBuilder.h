// Turns a ring entry into a Wintab packet in the layout that a context's
// lcPktData and lcPktMode ask for. Reads the section as untrusted bytes: any
// value another process wrote gives some packet, never a fault.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/core/DrawProtocol.h"

namespace corv::wintab {

// The fields of a context that shape its packets.
struct PacketFormat {
  uint32_t Data = 0;  // lcPktData
  uint32_t Mode = 0;  // lcPktMode: fields relative to the previous packet
  int32_t OutOrgX = 0;
  int32_t OutOrgY = 0;
  int32_t OutExtX = 0;
  int32_t OutExtY = 0;
};

PacketFormat PacketFormatOf(const DrawProtocolMap& map, int h);

// Bytes of one packet. contextBytes is the width of a context handle in the
// client (8 in 64-bit processes, 4 in 32-bit ones).
size_t PacketSize(uint32_t data, size_t contextBytes);

struct PacketSource {
  int Handle = 0;               // the slot
  uint32_t Serial = 0;          // the ring entry
  uint32_t ProximitySerial = 0; // first packet in range: changes count from zero
  uint32_t TickCount = 0;       // milliseconds, for PK_TIME
  size_t ContextBytes = 8;
};

// Writes one packet at out (PacketSize bytes) and returns its size.
size_t BuildPacket(const DrawProtocolMap& map, const PacketFormat& format, const PacketSource& source, uint8_t* out);

// Orientation and packet values in ring units scaled to a context's output
// rectangle; exposed for their own tests.
int64_t ScaleAbsolute(uint32_t value, uint32_t extent, int32_t outOrg, int32_t outExt);
int64_t ScaleRelative(uint32_t value, uint32_t previous, uint32_t extent, int32_t outExt);

}  // namespace corv::wintab
