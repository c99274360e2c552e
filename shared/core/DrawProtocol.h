// The Wintab link between the service and every process that loads Wintab32:
// the shared section DrawProtocolMap (header, context slots, packet ring,
// serials) and the 8-byte notification sent on the pipe for each packet.
// Little-endian, no padding beyond the unused bytes shown; the same layout in
// 32-bit and 64-bit processes, which share one section.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the section is little-endian");

namespace corv {

inline constexpr const char16_t* kDrawProtocolMapGlobalName = u"Global\\DrawProtocolMap";
inline constexpr const char16_t* kDrawProtocolMapLocalName = u"Local\\DrawProtocolMap";
inline constexpr const char16_t* kDrawingPipeName = u"\\\\.\\pipe\\DrawingProtocolMessage";
inline constexpr const char16_t* kDrawProtocolMutexName = u"Local\\DrawProtocolMutex";

inline constexpr uint32_t kDrawProtocolMapSize = 40120;
inline constexpr int kContextSlotCount = 30;  // slot 0 is never handed out
inline constexpr int kFirstContextSlot = 1;
inline constexpr int kLastContextSlot = 29;
inline constexpr uint32_t kPacketRingSize = 1000;

inline constexpr uint32_t kDrawExtentX = 50000;
inline constexpr uint32_t kDrawExtentY = 30000;
inline constexpr uint32_t kDrawPressureMax = 8191;
inline constexpr uint8_t kDrawStatusMasks[4] = {0x20, 0x01, 0x02, 0x04};

// Pen status byte in the Wintab form.
inline constexpr uint8_t WintabInRangeStatus = 0xA0;
inline constexpr uint8_t WintabOutOfRangeStatus = 0xC0;

// A context record as the Wintab standard lays it out (no pointers, so the
// same 172 / 212 bytes in 32-bit and 64-bit clients).
template <typename Char>
struct LogContext {
  Char lcName[40];
  uint32_t lcOptions;
  uint32_t lcStatus;
  uint32_t lcLocks;
  uint32_t lcMsgBase;
  uint32_t lcDevice;
  uint32_t lcPktRate;
  uint32_t lcPktData;
  uint32_t lcPktMode;
  uint32_t lcMoveMask;
  uint32_t lcBtnDnMask;
  uint32_t lcBtnUpMask;
  int32_t lcInOrgX;
  int32_t lcInOrgY;
  int32_t lcInOrgZ;
  int32_t lcInExtX;
  int32_t lcInExtY;
  int32_t lcInExtZ;
  int32_t lcOutOrgX;
  int32_t lcOutOrgY;
  int32_t lcOutOrgZ;
  int32_t lcOutExtX;
  int32_t lcOutExtY;
  int32_t lcOutExtZ;
  uint32_t lcSensX;  // FIX32
  uint32_t lcSensY;
  uint32_t lcSensZ;
  int32_t lcSysMode;
  int32_t lcSysOrgX;
  int32_t lcSysOrgY;
  int32_t lcSysExtX;
  int32_t lcSysExtY;
  uint32_t lcSysSensX;
  uint32_t lcSysSensY;
};
using LOGCONTEXTA = LogContext<char>;
using LOGCONTEXTW = LogContext<char16_t>;
static_assert(sizeof(LOGCONTEXTA) == 172);
static_assert(sizeof(LOGCONTEXTW) == 212);
static_assert(offsetof(LOGCONTEXTA, lcOptions) == 40);
static_assert(offsetof(LOGCONTEXTW, lcOptions) == 80);
static_assert(offsetof(LOGCONTEXTA, lcOutOrgX) == 108);
static_assert(offsetof(LOGCONTEXTA, lcSysSensY) == 168);

// The fields after the name, 33 of 32 bits each, identical in both forms.
inline constexpr size_t kContextFieldBytes = 132;

// One pen packet in the ring.
struct DrawPacket {
  uint32_t PacketStatus;    // 0xA0 in range, 0xC0 out of range, low nibble buttons
  uint32_t PacketX;         // 0 to ExtentX across the virtual desktop
  uint32_t PacketY;         // 0 to ExtentY, measured from the bottom
  uint32_t PacketPressure;  // 0 to PressureMax, after the pressure curve
  uint32_t PacketAzimuth;   // tenths of a degree
  uint32_t PacketAltitude;  // tenths of a degree
  uint32_t PacketTwist;     // always 0
};
static_assert(sizeof(DrawPacket) == 28);

// Sent on the pipe after each packet.
struct DrawNotification {
  uint32_t NotifySerial;
  uint8_t NotifyKind;  // NotifyKind values below
  uint8_t Reserved[3];
};
static_assert(sizeof(DrawNotification) == 8);

enum NotifyKind : uint8_t {
  NotifyPacket = 0,
  NotifyEnterRange = 1,  // status changed to 0xA0
  NotifyLeaveRange = 2,  // status changed to out of range
};

struct DrawProtocolMap {
  uint32_t ExtentX;
  uint32_t ExtentY;
  uint32_t PressureMax;
  uint8_t StatusMasks[4];
  uint8_t EraserFlag;
  uint8_t Unused1[3];
  LOGCONTEXTA ContextA[kContextSlotCount];
  LOGCONTEXTW ContextW[kContextSlotCount];
  uint8_t ContextOpen[kContextSlotCount];
  uint8_t ContextEnabled[kContextSlotCount];
  uint8_t ContextWide[kContextSlotCount];
  uint8_t Unused2[2];
  uint64_t ContextOwner[kContextSlotCount];  // window handle
  DrawPacket PacketRing[kPacketRingSize];
  uint32_t ReadSerial[kContextSlotCount];
  uint32_t WriteSerial;
  uint32_t ProximitySerial[kContextSlotCount];
  uint32_t Unused3;
};
static_assert(sizeof(DrawProtocolMap) == kDrawProtocolMapSize);
static_assert(alignof(DrawProtocolMap) == 8);
static_assert(offsetof(DrawProtocolMap, StatusMasks) == 12);
static_assert(offsetof(DrawProtocolMap, EraserFlag) == 16);
static_assert(offsetof(DrawProtocolMap, ContextA) == 20);
static_assert(offsetof(DrawProtocolMap, ContextW) == 5180);
static_assert(offsetof(DrawProtocolMap, ContextOpen) == 11540);
static_assert(offsetof(DrawProtocolMap, ContextEnabled) == 11570);
static_assert(offsetof(DrawProtocolMap, ContextWide) == 11600);
static_assert(offsetof(DrawProtocolMap, ContextOwner) == 11632);
static_assert(offsetof(DrawProtocolMap, PacketRing) == 11872);
static_assert(offsetof(DrawProtocolMap, ReadSerial) == 39872);
static_assert(offsetof(DrawProtocolMap, WriteSerial) == 39992);
static_assert(offsetof(DrawProtocolMap, ProximitySerial) == 39996);
static_assert(offsetof(DrawProtocolMap, Unused3) == 40116);

inline constexpr uint32_t RingSlotOf(uint32_t serial) { return serial % kPacketRingSize; }

// WriteSerial is published by the writer after the packet it covers is
// complete (release) and read by clients before they read packets (acquire).
inline uint32_t LoadWriteSerial(const DrawProtocolMap& map) {
  return __atomic_load_n(&map.WriteSerial, __ATOMIC_ACQUIRE);
}
inline void PublishWriteSerial(DrawProtocolMap& map, uint32_t serial) {
  __atomic_store_n(&map.WriteSerial, serial, __ATOMIC_RELEASE);
}

// Writes the fixed header values (extents, pressure maximum, status masks).
// Contexts, ring and serials are left as they are.
void WriteDrawProtocolHeader(DrawProtocolMap& map);

}  // namespace corv
