/*
 * Turns one entry of the section's packet ring into the packet a context asked for. PacketFormatOf
 * reads the wanted fields, their modes and the output area from the slot, PacketSize tells how
 * much room they take, and BuildPacket writes them. The last two must agree on every field and its
 * width, because the writer checks no bounds and packets are sized by PacketSize alone.
 */
#include "wintab/core/PacketBuilder.h"

#include <cstring>

#include "wintab/core/ContextSlots.h"
#include "wintab/core/WintabConstants.h"

namespace corv::wintab {
namespace {

class PacketWriter {
 public:
  explicit PacketWriter(uint8_t* out) : m_Out(out) {}
  void U32(uint32_t v) {
    std::memcpy(m_Out + m_Size, &v, 4);
    m_Size += 4;
  }
  void Handle(uint64_t v, size_t width) {
    // The same limit of 8 as in PacketSize; a wider handle would read past v and shift the fields
    // after it.
    if (width > sizeof v) width = sizeof v;
    std::memcpy(m_Out + m_Size, &v, width);  // little-endian: the low bytes first
    m_Size += width;
  }
  size_t Size() const { return m_Size; }

 private:
  uint8_t* m_Out;
  size_t m_Size = 0;
};

uint32_t Low32(int64_t v) { return static_cast<uint32_t>(static_cast<uint64_t>(v)); }

// Widened before the sign changes, as the negative of -2147483648 does not fit in 32 bits.
int64_t Magnitude(int32_t outExt) { return outExt < 0 ? -static_cast<int64_t>(outExt) : outExt; }

uint32_t ChangedBits(uint32_t data, const DrawPacket& cur, const DrawPacket& prev, bool firstInRange) {
  uint32_t changed = 0;
  auto mark = [&](uint32_t bit, uint32_t now, uint32_t before) {
    if ((data & bit) == 0) return;
    // The first packet in range has no earlier one to compare with, so any non-zero value counts
    // as changed: X at 500 after 500 is marked there and nowhere else.
    if (firstInRange ? now != 0 : now != before) changed |= bit;
  };
  mark(PK_BUTTONS, cur.PacketStatus & 0x0F, prev.PacketStatus & 0x0F);
  mark(PK_X, cur.PacketX, prev.PacketX);
  mark(PK_Y, cur.PacketY, prev.PacketY);
  mark(PK_NORMAL_PRESSURE, cur.PacketPressure, prev.PacketPressure);
  return changed;
}

// In absolute mode this is the state, 0xA1 giving 1. In relative mode it is an event, reported
// only on the step between 0xA0 and 0xA1; a repeated 0xA1 gives 0.
uint32_t Buttons(uint32_t mode, const DrawPacket& cur, const DrawPacket& prev) {
  if ((mode & PK_BUTTONS) == 0) return cur.PacketStatus & 0x0F;
  if (cur.PacketStatus == 0xA1 && prev.PacketStatus == 0xA0) return kButtonZeroDown;
  if (cur.PacketStatus == 0xA0 && prev.PacketStatus == 0xA1) return kButtonZeroUp;
  return 0;
}

}  // namespace

PacketFormat PacketFormatOf(const DrawProtocolMap& map, int h) {
  PacketFormat f;
  auto take = [&f](const auto& c) {
    f.Data = c.lcPktData;
    f.Mode = c.lcPktMode;
    f.OutOrgX = c.lcOutOrgX;
    f.OutOrgY = c.lcOutOrgY;
    f.OutExtX = c.lcOutExtX;
    f.OutExtY = c.lcOutExtY;
  };
  if (IsWideContext(map, h)) {
    take(map.ContextW[h]);
  } else {
    take(map.ContextA[h]);
  }
  return f;
}

size_t PacketSize(uint32_t data, size_t contextBytes) {
  size_t size = 0;
  if (data & PK_CONTEXT) size += contextBytes > 8 ? 8 : contextBytes;
  // Each of these bits stands for one four-byte field. With an 8-byte handle, all fields take 8 +
  // 11 * 4 + 12 + 12 = 76 bytes.
  for (uint32_t bit = PK_STATUS; bit <= PK_TANGENT_PRESSURE; bit <<= 1) {
    if (data & bit) size += 4;
  }
  if (data & PK_ORIENTATION) size += 12;
  if (data & PK_ROTATION) size += 12;
  return size;
}

// The section's extents come from another process: a zero extent scales to 0
// instead of dividing by it. Products are 64-bit: E x value exceeds 32 bits
// for output extents above 85899.
int64_t ScaleAbsolute(uint32_t value, uint32_t extent, int32_t outOrg, int32_t outExt) {
  const int64_t e = Magnitude(outExt);
  const int64_t scaled = extent == 0 ? 0 : e * static_cast<int64_t>(value) / static_cast<int64_t>(extent);
  // A negative extent mirrors the axis: value 2500 of 10000 with outExt -1000 scales to 250 and
  // gives 750.
  return outExt >= 0 ? outOrg + scaled : e - scaled;
}

int64_t ScaleRelative(uint32_t value, uint32_t previous, uint32_t extent, int32_t outExt) {
  if (extent == 0) return 0;
  // Both values are widened first so that a move back is negative: from 300 to 100 is -200, which
  // at extent 10000 and outExt 1000 gives -20. Division truncates toward zero, so a move of 5
  // gives 0.
  const int64_t delta = static_cast<int64_t>(value) - static_cast<int64_t>(previous);
  return Magnitude(outExt) * delta / static_cast<int64_t>(extent);
}

size_t BuildPacket(const DrawProtocolMap& map, const PacketFormat& format, const PacketSource& source, uint8_t* out) {
  // Copies first: the service may be writing the ring while we read.
  DrawPacket cur;
  DrawPacket prev;
  std::memcpy(&cur, &map.PacketRing[RingSlotOf(source.Serial)], sizeof cur);
  // Adding the ring size less one reaches the slot before without going below zero at serial 0.
  std::memcpy(&prev, &map.PacketRing[RingSlotOf(source.Serial + kPacketRingSize - 1)], sizeof prev);
  const uint8_t eraser = map.EraserFlag;
  const uint32_t extentX = map.ExtentX;
  const uint32_t extentY = map.ExtentY;
  const uint32_t d = format.Data;
  const uint32_t m = format.Mode;

  // The order of these writes is the packet's layout, so a field moved or left out shifts all that
  // follow.
  PacketWriter w(out);
  if (d & PK_CONTEXT) w.Handle(static_cast<uint64_t>(source.Handle), source.ContextBytes);
  if (d & PK_STATUS) w.U32((cur.PacketPressure != 0 ? TPS_QUEUE_ERR : 0) | (eraser == 1 ? TPS_INVERT : 0));
  if (d & PK_TIME) w.U32((m & PK_TIME) ? 5 : source.TickCount + 5);
  if (d & PK_CHANGED) w.U32(ChangedBits(d, cur, prev, source.Serial == source.ProximitySerial));
  if (d & PK_SERIAL_NUMBER) w.U32(source.Serial);
  // The numbers match the cursors of the information tables, where 1 is the stylus and 2 the
  // eraser.
  if (d & PK_CURSOR) w.U32(eraser != 0 ? 2 : 1);
  if (d & PK_BUTTONS) w.U32(Buttons(m, cur, prev));
  if (d & PK_X) {
    w.U32(Low32((m & PK_X) ? ScaleRelative(cur.PacketX, prev.PacketX, extentX, format.OutExtX)
                           : ScaleAbsolute(cur.PacketX, extentX, format.OutOrgX, format.OutExtX)));
  }
  if (d & PK_Y) {
    w.U32(Low32((m & PK_Y) ? ScaleRelative(cur.PacketY, prev.PacketY, extentY, format.OutExtY)
                           : ScaleAbsolute(cur.PacketY, extentY, format.OutOrgY, format.OutExtY)));
  }
  // Fields without data are still written as zeros, since PacketSize counts them.
  if (d & PK_Z) w.U32(0);
  if (d & PK_NORMAL_PRESSURE) {
    // The unsigned difference wraps to the bits of a signed one: 100 after 300 gives 0xFFFFFF38,
    // which reads as -200.
    w.U32((m & PK_NORMAL_PRESSURE) ? cur.PacketPressure - prev.PacketPressure : cur.PacketPressure);
  }
  if (d & PK_TANGENT_PRESSURE) w.U32(0);
  if (d & PK_ORIENTATION) {
    w.U32(cur.PacketAzimuth);
    w.U32(cur.PacketAltitude);
    w.U32(0);
  }
  if (d & PK_ROTATION) {
    w.U32(0);
    w.U32(0);
    w.U32(0);
  }
  return w.Size();
}

}  // namespace corv::wintab
