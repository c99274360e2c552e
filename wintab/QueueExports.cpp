// The packet queue of a context: get, peek, flush, one packet by serial,
// serial ranges, and the queue's measures.
//
// Packets are built under the context mutex into the library's own memory
// and reach the caller's only after it is released: a bad pointer then
// faults with nothing held, and every other program's calls go on.
#include <cstring>

#include "wintab/ContextMutexLock.h"
#include "wintab/WintabApi.h"
#include "wintab/WintabLibrary.h"
#include "wintab/core/ContextSlots.h"
#include "wintab/core/PacketBuffer.h"
#include "wintab/core/PacketQueue.h"

using namespace corv;
using namespace corv::wintab;

namespace {

// The handle is the slot number itself, and 0 stands for no open context, so callers test for 0
// before they touch the view. The check runs on the full 64-bit value, before the narrowing to
// int: in a 64-bit process a stray handle of 0x100000003 would otherwise be cut to 3 and pass for
// slot 3.
int OpenSlot(HCTX context) {
  const auto value = static_cast<int64_t>(reinterpret_cast<intptr_t>(context));
  return IsOpenContext(Library().View(), value) ? static_cast<int>(value) : 0;
}

// Dereferences the view, so h must be a non-zero result of OpenSlot. The last argument is the
// handle size of the calling process, 4 bytes in a 32-bit one and 8 in a 64-bit one.
PacketQueue QueueOf(int h) { return PacketQueue(*Library().View(), h, GetTickCount(), sizeof(HCTX)); }

int PacketsGet(HCTX context, int maxPkts, LPVOID packets, bool peek) {
  const int h = OpenSlot(context);
  if (h == 0) return 0;
  const int32_t queueSize = Library().QueueSize();
  PacketBuffer built;
  int count = 0;
  {
    ContextMutexLock lock(Library().Mutex());
    PacketQueue queue = QueueOf(h);
    // Returns from inside this block still release the mutex, through the lock's destructor.
    if (queue.DeliversNothing()) return 0;
    if (packets == nullptr) return queue.PacketsGet(maxPkts, nullptr, queueSize, peek);  // a flush
    count = queue.PacketsGet(maxPkts, built, queueSize, peek);
  }
  if (built.Size() != 0) std::memcpy(packets, built.Data(), built.Size());
  return count;
}

// Yields two separate numbers: the return value measures the serial range from begin to end, while
// copied receives how many packets were delivered.
int DataGet(HCTX context, UINT begin, UINT end, int maxPkts, LPVOID packets, LPINT copied, bool peek) {
  const int h = OpenSlot(context);
  if (h == 0) return 0;
  PacketBuffer built;
  int done = 0;
  int serials = 0;
  {
    ContextMutexLock lock(Library().Mutex());
    PacketQueue queue = QueueOf(h);
    // A context without packet fields copies nothing but still measures the range.
    const int limit = queue.DeliversNothing() || packets == nullptr ? 0 : maxPkts;
    serials = queue.DataGet(begin, end, limit, built, &done, peek);
  }
  // A null packets made the limit 0 above, so nothing was built and the null pointer never reaches
  // memcpy.
  if (built.Size() != 0) std::memcpy(packets, built.Data(), built.Size());
  if (copied != nullptr) *copied = done;
  return serials;
}

}  // namespace

extern "C" {

int WINAPI WTPacketsGet(HCTX context, int maxPkts, LPVOID packets) { return PacketsGet(context, maxPkts, packets, false); }
int WINAPI WTPacketsPeek(HCTX context, int maxPkts, LPVOID packets) { return PacketsGet(context, maxPkts, packets, true); }

// A null packet is refused here, whereas PacketsGet takes a null buffer as a flush.
BOOL WINAPI WTPacket(HCTX context, UINT serial, LPVOID packet) {
  const int h = OpenSlot(context);
  if (h == 0 || packet == nullptr) return FALSE;
  PacketBuffer built;
  {
    ContextMutexLock lock(Library().Mutex());
    PacketQueue queue = QueueOf(h);
    if (queue.DeliversNothing() || !queue.Packet(serial, built)) return FALSE;
  }
  if (built.Size() != 0) std::memcpy(packet, built.Data(), built.Size());
  return TRUE;
}

int WINAPI WTDataGet(HCTX context, UINT begin, UINT end, int maxPkts, LPVOID packets, LPINT copied) {
  // DataGet returns early for a handle that is not open and leaves copied alone, so the zero has
  // to be stored first.
  if (copied != nullptr) *copied = 0;
  return DataGet(context, begin, end, maxPkts, packets, copied, false);
}

int WINAPI WTDataPeek(HCTX context, UINT begin, UINT end, int maxPkts, LPVOID packets, LPINT copied) {
  return DataGet(context, begin, end, maxPkts, packets, copied, true);
}

DWORD WINAPI WTQueuePackets(HCTX context) {
  const int h = OpenSlot(context);
  if (h == 0) return 0;
  const DrawProtocolMap& map = *Library().View();
  return (LoadWriteSerial(map) << 16) + map.ProximitySerial[h];
}

BOOL WINAPI WTQueuePacketsEx(HCTX context, UINT* oldest, UINT* newest) {
  const int h = OpenSlot(context);
  if (h == 0) return FALSE;
  const DrawProtocolMap& map = *Library().View();
  // This is the serial the pipe reader recorded at the last NotifyEnterRange it dispatched to this
  // context; the queue itself is not searched.
  if (oldest != nullptr) *oldest = map.ProximitySerial[h];
  if (newest != nullptr) *newest = LoadWriteSerial(map);
  return TRUE;
}

int WINAPI WTQueueSizeGet(HCTX context) { return OpenSlot(context) != 0 ? Library().QueueSize() : 0; }

// The handle only has to be open: the size belongs to the library object, so a change made through
// one context applies to the others of this process too. PacketsGet reads it afresh on each call.
BOOL WINAPI WTQueueSizeSet(HCTX context, int size) {
  if (OpenSlot(context) == 0) return FALSE;
  Library().SetQueueSize(size);
  return TRUE;
}

}  // extern "C"
