/*
 * Serves packets from a ring that the service keeps writing while they are read. Each get brings
 * the context's shared ReadSerial into the range the ring can serve, then builds packets through
 * BuildWhole, which checks after copying whether the writer came too close. The PacketBuffer
 * overloads first bound the packet count, reserve memory for it, and pass that bound to the
 * raw-pointer overloads as maxPkts. ReadSerial is what successive calls share, so a get that is
 * not a peek decides where the next one starts.
 */
#include "wintab/core/PacketQueue.h"

#include <cstdint>

#include "wintab/core/ContextSlots.h"
#include "wintab/core/PacketBuilder.h"

namespace corv::wintab {
namespace {

// Unsigned subtraction wraps, so the order survives serial overflow: Ahead(2, 0xFFFFFFFE) is 4. It
// holds while the two serials are less than 2^31 apart.
int32_t Ahead(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

}  // namespace

// With a ring of 1000 and write serial 5000, read serial 5003 becomes 5000, 3000 becomes 4002, and
// 4500 stays.
uint32_t UsableReadSerial(uint32_t readSerial, uint32_t writeSerial) {
  const int32_t queued = Ahead(writeSerial, readSerial);
  if (queued < 0) return writeSerial;
  if (queued > static_cast<int32_t>(kWholePackets)) return writeSerial - kWholePackets;
  return readSerial;
}

PacketQueue::PacketQueue(DrawProtocolMap& map, int h, uint32_t tickCount, size_t contextBytes)
    : m_Map(map), m_Handle(h), m_Format(PacketFormatOf(map, h)), m_TickCount(tickCount), m_ContextBytes(contextBytes) {}

bool PacketQueue::DeliversNothing() const { return m_Format.Data == 0 && m_Format.Mode == 0; }

bool PacketQueue::IsEnabled() const { return IsEnabledContext(m_Map, m_Handle); }

size_t PacketQueue::PacketBytes() const { return PacketSize(m_Format.Data, m_ContextBytes); }

bool PacketQueue::BuildWhole(uint32_t serial, uint8_t* out) const {
  PacketSource source;
  source.Handle = m_Handle;
  source.Serial = serial;
  source.ProximitySerial = m_Map.ProximitySerial[m_Handle];
  source.TickCount = m_TickCount;
  source.ContextBytes = m_ContextBytes;
  BuildPacket(m_Map, m_Format, source, out);
  // The service publishes a write serial before it writes that serial's
  // slot: once the copies above are done, the write serial read now covers
  // every slot they may have met half-written.
  __atomic_thread_fence(__ATOMIC_ACQUIRE);
  // The limit leaves room for the predecessor: with a ring of 1000, the oldest serial accepted is
  // W - 998, whose predecessor W - 999 lies just past the slot being written.
  return Ahead(LoadWriteSerial(m_Map), serial) <= static_cast<int32_t>(kWholePackets);
}

int PacketQueue::PacketsGet(int maxPkts, uint8_t* buffer, int32_t queueSize, bool peek) {
  if (!IsEnabled()) return 0;
  const uint32_t write = LoadWriteSerial(m_Map);
  uint32_t read = UsableReadSerial(m_Map.ReadSerial[m_Handle], write);
  int count = 0;
  if (buffer != nullptr) {
    const size_t size = PacketBytes();
    // The write serial is read once, so packets arriving during the loop wait for the next call
    // and a busy writer cannot prolong it.
    while (count < maxPkts && Ahead(write, read) > 0) {
      if (!BuildWhole(read, buffer + static_cast<size_t>(count) * size)) {
        // The ring moved past the packet while it was copied: go on from the
        // oldest packet it now holds whole, always further on.
        read = UsableReadSerial(read, LoadWriteSerial(m_Map));
        continue;
      }
      ++read;
      ++count;
      // Tested after the increment, so a zero or negative queueSize never matches and sets no
      // limit.
      if (count == queueSize) break;
    }
  } else {
    // A negative count would move the position backwards.
    const int32_t wanted = maxPkts < 0 ? 0 : maxPkts;
    const int32_t queued = Ahead(write, read);
    if (wanted < queued) {
      read += static_cast<uint32_t>(wanted);
      count = wanted;
    } else {
      count = queued;
      read = write;
    }
  }
  // Stored even when count is 0, so a corrected read position persists.
  if (!peek) m_Map.ReadSerial[m_Handle] = read;
  return count;
}

bool PacketQueue::Packet(uint32_t serial, uint8_t* buffer) {
  if (buffer == nullptr || !IsEnabled()) return false;
  const uint32_t write = LoadWriteSerial(m_Map);
  const uint32_t read = UsableReadSerial(m_Map.ReadSerial[m_Handle], write);
  // Accepts serials from read up to but excluding write. With read 10 and write 15, serial 12
  // succeeds, leaves ReadSerial at 13 and drops 10 and 11.
  if (Ahead(serial, read) < 0 || Ahead(write, serial) <= 0) return false;
  if (!BuildWhole(serial, buffer)) return false;
  m_Map.ReadSerial[m_Handle] = serial + 1;
  return true;
}

int PacketQueue::DataGet(uint32_t begin, uint32_t end, int maxPkts, uint8_t* buffer, int* copied, bool peek) {
  // Packet advances ReadSerial on each success, so a peek must restore it afterwards.
  const uint32_t savedRead = m_Map.ReadSerial[m_Handle];
  int done = 0;
  if (Ahead(end, begin) >= 0 && buffer != nullptr) {
    const size_t size = PacketBytes();
    for (uint32_t serial = begin; done < maxPkts; ++serial) {
      if (!Packet(serial, buffer + static_cast<size_t>(done) * size)) break;
      ++done;
      // Leaving here keeps end inclusive and also works when end is 0xFFFFFFFF.
      if (serial == end) break;
    }
  }
  if (copied != nullptr) *copied = done;
  if (peek) m_Map.ReadSerial[m_Handle] = savedRead;

  // The result counts serials in the range, not packets copied: begin 10, end 20 and write serial
  // 16 give 6, even if maxPkts was 2.
  const uint32_t newest = LoadWriteSerial(m_Map) - 1;
  const uint32_t last = Ahead(end, newest) < 0 ? end : newest;
  const int64_t span = Ahead(last, begin);
  if (span < 0) return 0;
  return span + 1 > INT32_MAX ? INT32_MAX : static_cast<int>(span + 1);
}

int PacketQueue::MostPacketsGet(int maxPkts, int32_t queueSize) const {
  if (maxPkts <= 0) return 0;
  const uint32_t write = LoadWriteSerial(m_Map);
  // At most kWholePackets: the read position in use is never further behind.
  int most = Ahead(write, UsableReadSerial(m_Map.ReadSerial[m_Handle], write));
  if (maxPkts < most) most = maxPkts;
  if (queueSize > 0 && queueSize < most) most = queueSize;
  return most;
}

int PacketQueue::MostDataGet(uint32_t begin, uint32_t end, int maxPkts) const {
  if (maxPkts <= 0 || Ahead(end, begin) < 0) return 0;
  const uint32_t write = LoadWriteSerial(m_Map);
  // A range that starts before the queue copies nothing; one inside it at
  // most the packets from begin to the newest, fewer than kWholePackets.
  if (Ahead(begin, UsableReadSerial(m_Map.ReadSerial[m_Handle], write)) < 0) return 0;
  // Negative when begin lies past the write serial; the final clamp turns that into 0.
  const int64_t queued = Ahead(write, begin);
  const int64_t span = static_cast<int64_t>(Ahead(end, begin)) + 1;
  int64_t most = queued < span ? queued : span;
  if (maxPkts < most) most = maxPkts;
  return most < 0 ? 0 : static_cast<int>(most);
}

int PacketQueue::PacketsGet(int maxPkts, PacketBuffer& out, int32_t queueSize, bool peek) {
  const int most = MostPacketsGet(maxPkts, queueSize);
  const size_t size = PacketBytes();
  if (!out.Reserve(static_cast<size_t>(most) * size)) return 0;
  // Passing most rather than maxPkts keeps packets that arrive after the reservation from
  // overrunning the buffer.
  const int count = PacketsGet(most, out.Data(), queueSize, peek);
  out.SetSize(static_cast<size_t>(count) * size);
  return count;
}

bool PacketQueue::Packet(uint32_t serial, PacketBuffer& out) {
  if (!out.Reserve(PacketBytes())) return false;
  if (!Packet(serial, out.Data())) return false;
  out.SetSize(PacketBytes());
  return true;
}

int PacketQueue::DataGet(uint32_t begin, uint32_t end, int maxPkts, PacketBuffer& out, int* copied, bool peek) {
  const int most = MostDataGet(begin, end, maxPkts);
  const size_t size = PacketBytes();
  if (!out.Reserve(static_cast<size_t>(most) * size)) {
    if (copied != nullptr) *copied = 0;
    return 0;
  }
  int done = 0;
  const int serials = DataGet(begin, end, most, out.Data(), &done, peek);
  out.SetSize(static_cast<size_t>(done) * size);
  if (copied != nullptr) *copied = done;
  return serials;
}

}  // namespace corv::wintab
