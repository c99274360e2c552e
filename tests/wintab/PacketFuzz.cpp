// A client must survive any bytes another process writes into the section:
// fuzzed section image and context record, every queue operation and every
// information query. Client buffers are sized exactly as the client asked, so
// the sanitizers catch any byte written past them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "shared/core/DrawProtocol.h"
#include "tests/fuzz/FuzzInputLimit.h"
#include "wintab/core/ContextSlots.h"
#include "wintab/core/InfoTables.h"
#include "wintab/core/PacketBuffer.h"
#include "wintab/core/PacketBuilder.h"
#include "wintab/core/PacketQueue.h"
#include "wintab/core/WintabConstants.h"

using namespace corv;
using namespace corv::wintab;

namespace {

struct Controls {
  uint8_t Handle;
  uint8_t Flags;  // bit 0 wide record, bit 1 peek, bit 2 32-bit client
  uint16_t Reserved;
  int32_t MaxPkts;
  int32_t QueueSize;
  uint32_t Serial;
  uint32_t Begin;
  uint32_t End;
  uint32_t Category;
  uint32_t Index;
};

template <typename T>
bool Take(const uint8_t*& data, size_t& size, T& out) {
  std::memset(&out, 0, sizeof out);
  const size_t n = size < sizeof out ? size : sizeof out;
  std::memcpy(&out, data, n);
  data += n;
  size -= n;
  return n == sizeof out;
}

}  // namespace

// The controls, a context record and the whole section image.
CORV_FUZZ_MAX_LEN(sizeof(Controls) + sizeof(LOGCONTEXTW) + sizeof(DrawProtocolMap))

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Controls c;
  LOGCONTEXTW record;
  Take(data, size, c);
  Take(data, size, record);
  auto map = std::make_unique<DrawProtocolMap>();
  std::memset(map.get(), 0, sizeof(DrawProtocolMap));
  WriteDrawProtocolHeader(*map);
  std::memcpy(map.get(), data, size < sizeof(DrawProtocolMap) ? size : sizeof(DrawProtocolMap));

  const int h = c.Handle % 32;
  if (h >= kFirstContextSlot && h <= kLastContextSlot) {
    if (c.Flags & 1) {
      std::memcpy(&map->ContextW[h], &record, sizeof record);
    } else {
      std::memcpy(&map->ContextA[h], &record, sizeof(LOGCONTEXTA));
    }
  }

  InfoTables tables;
  tables.InitDefaultContext(*map);
  std::vector<uint8_t> answer(kInfoMaxSize);
  tables.Query(c.Category % 1024, c.Index % 64, answer.data(), c.Flags & 1, map.get(),
               VirtualScreen{static_cast<int32_t>(c.Serial), static_cast<int32_t>(c.Begin),
                             static_cast<int32_t>(c.End), c.QueueSize});

  if (!IsOpenContext(map.get(), h)) return 0;
  const size_t contextBytes = (c.Flags & 4) ? 4 : 8;
  PacketQueue queue(*map, h, c.Serial, contextBytes);
  if (queue.DeliversNothing()) return 0;
  const size_t packet = queue.PacketBytes();
  const int maxPkts = c.MaxPkts % 1500;
  const bool peek = (c.Flags & 2) != 0;
  std::vector<uint8_t> buffer(packet * static_cast<size_t>(maxPkts > 0 ? maxPkts : 0) + 1);
  queue.PacketsGet(maxPkts, buffer.data(), c.QueueSize, peek);
  queue.PacketsGet(maxPkts, nullptr, c.QueueSize, peek);
  std::vector<uint8_t> one(packet + 1);
  queue.Packet(c.Serial, one.data());
  int copied = 0;
  queue.DataGet(c.Begin, c.End, maxPkts, buffer.data(), &copied, peek);
  if (copied < 0 || (maxPkts >= 0 && copied > maxPkts)) __builtin_trap();

  // The same calls into the library's own memory, grown to what they build:
  // a bound that is too small shows as a write past it (on the heap once it
  // outgrows the inline part).
  PacketBuffer out;
  const int count = queue.PacketsGet(maxPkts, out, c.QueueSize, peek);
  if (count < 0 || out.Size() != static_cast<size_t>(count) * packet) __builtin_trap();
  // The packet after the one taken above, which went with all older ones:
  // after peeks it is still queued.
  if (queue.Packet(c.Serial + 1, out) && out.Size() != packet) __builtin_trap();
  queue.DataGet(c.Begin, c.End, maxPkts, out, &copied, peek);
  if (copied < 0 || out.Size() != static_cast<size_t>(copied) * packet) __builtin_trap();
  return 0;
}
