/*
 * Keeps the state of a context in parallel arrays of the shared section, indexed by the handle
 * itself. A claim goes through FillSlot, which writes the record and then the open flag; closing
 * clears that flag and both records. Nothing here takes a lock, and only IsOpenContext checks the
 * range of a handle, so other accesses rest on the caller's mutex and on that check.
 */
#include "wintab/core/ContextSlots.h"

#include <cstring>

#include "wintab/core/WintabConstants.h"

namespace corv::wintab {

bool IsOpenContext(const DrawProtocolMap* map, int64_t handle) {
  // The test is on all 64 bits, so 0x100000001 fails here and is not cut down to slot 1.
  if (map == nullptr || handle < kFirstContextSlot || handle > kLastContextSlot) return false;
  return map->ContextOpen[handle] == 1;
}

bool IsWideContext(const DrawProtocolMap& map, int h) { return map.ContextWide[h] == 1; }

uint32_t ContextOptions(const DrawProtocolMap& map, int h) {
  return IsWideContext(map, h) ? map.ContextW[h].lcOptions : map.ContextA[h].lcOptions;
}

namespace {

// Only the record of the given form is written. ContextOpen is set last, once everything an open
// slot needs is in place.
void FillSlot(DrawProtocolMap& map, int h, bool wide, const void* record, uint32_t enable, uint64_t owner) {
  map.ContextWide[h] = wide ? 1 : 0;
  if (wide) {
    std::memcpy(&map.ContextW[h], record, sizeof(LOGCONTEXTW));
    map.ContextW[h].lcStatus = CXS_ONTOP;
  } else {
    std::memcpy(&map.ContextA[h], record, sizeof(LOGCONTEXTA));
    map.ContextA[h].lcStatus = CXS_ONTOP;
  }
  map.ContextEnabled[h] = static_cast<uint8_t>(enable);
  map.ContextOwner[h] = owner;
  if (enable == 1) map.ReadSerial[h] = LoadWriteSerial(map);
  map.ContextOpen[h] = 1;
}

}  // namespace

int ClaimContextSlot(DrawProtocolMap& map, bool wide, const void* record, uint32_t enable, uint64_t owner,
                     const OwnerWindowCheck& owners) {
  for (int h = kFirstContextSlot; h <= kLastContextSlot; ++h) {
    if (map.ContextOpen[h] == 0) {
      FillSlot(map, h, wide, record, enable, owner);
      return h;
    }
  }
  // Every slot is taken: take over one whose owner window no longer exists.
  // A slot without a recorded owner is never taken over.
  for (int h = kFirstContextSlot; h <= kLastContextSlot; ++h) {
    const uint64_t previous = map.ContextOwner[h];
    if (previous != 0 && owners.IsGone(previous)) {
      // FillSlot writes one form only, so closing first clears what the previous context left in
      // the other.
      CloseContextSlot(map, h);
      FillSlot(map, h, wide, record, enable, owner);
      return h;
    }
  }
  return 0;
}

void CloseContextSlot(DrawProtocolMap& map, int h) {
  map.ContextOpen[h] = 0;
  map.ContextEnabled[h] = 0;
  std::memset(&map.ContextA[h], 0, sizeof(LOGCONTEXTA));
  std::memset(&map.ContextW[h], 0, sizeof(LOGCONTEXTW));
}

bool IsEnabledContext(const DrawProtocolMap& map, int h) { return map.ContextEnabled[h] != 0; }

void EnableContext(DrawProtocolMap& map, int h, uint32_t enable) {
  const bool wasEnabled = IsEnabledContext(map, h);
  map.ContextEnabled[h] = static_cast<uint8_t>(enable);
  // With enable 2 a disabled slot skips its backlog, while an enabled one keeps its queue; 256
  // stores 0 and so disables.
  if (enable == 1 || (!wasEnabled && IsEnabledContext(map, h))) map.ReadSerial[h] = LoadWriteSerial(map);
}

uint32_t SetContextOverlap(DrawProtocolMap& map, int h, bool toTop) {
  const uint32_t status = toTop ? CXS_ONTOP : CXS_OBSCURED;
  map.ContextA[h].lcStatus = status;
  map.ContextW[h].lcStatus = status;
  return status;
}

bool IsOwnContext(const DrawProtocolMap& map, int h, const OpenedHere& opened) {
  // Say this process opened slot 3 for owner 0x500 and another process later claimed it for 0x700:
  // the slot is open, but the owners differ, so the answer is false.
  return opened.Opened && IsOpenContext(&map, h) && map.ContextOwner[h] == opened.Owner;
}

namespace {

template <typename Record>
bool KeepsPacketLayout(const Record& stored, const Record& record) {
  return record.lcPktData == stored.lcPktData && record.lcPktMode == stored.lcPktMode;
}

}  // namespace

bool MaySetContext(const DrawProtocolMap& map, int h, const LOGCONTEXTA& record, const OpenedHere& opened) {
  return KeepsPacketLayout(map.ContextA[h], record) || IsOwnContext(map, h, opened);
}

bool MaySetContext(const DrawProtocolMap& map, int h, const LOGCONTEXTW& record, const OpenedHere& opened) {
  return KeepsPacketLayout(map.ContextW[h], record) || IsOwnContext(map, h, opened);
}

}  // namespace corv::wintab
