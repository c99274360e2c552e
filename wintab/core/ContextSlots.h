// The context slots of the section: claiming, closing, enabling, overlap and
// the copy of a slot that counts. The caller holds the context mutex; every
// function here takes a handle that IsOpenContext accepted, unless it says
// otherwise.
#pragma once

#include <cstdint>

#include "shared/core/DrawProtocol.h"

namespace corv::wintab {

// 1 to 29 and marked open. A null map (no section) makes every handle invalid.
bool IsOpenContext(const DrawProtocolMap* map, int64_t handle);

// The context record in use: ContextW when the slot was opened wide, else ContextA.
bool IsWideContext(const DrawProtocolMap& map, int h);
uint32_t ContextOptions(const DrawProtocolMap& map, int h);

// Tells whether the window a slot records as its owner still exists.
class OwnerWindowCheck {
 public:
  virtual ~OwnerWindowCheck() = default;
  virtual bool IsGone(uint64_t owner) const = 0;
};

// Claims the first free slot from 1 to 29; when none is free, the first slot
// whose owner window is gone (a process that ended without closing). Copies
// the record (a LOGCONTEXTA or LOGCONTEXTW) and starts the queue at the
// current write serial when enable is exactly 1. Returns the slot, or 0.
int ClaimContextSlot(DrawProtocolMap& map, bool wide, const void* record, uint32_t enable, uint64_t owner,
                     const OwnerWindowCheck& owners);

// Marks the slot closed and zeroes both records; the owner stays recorded.
void CloseContextSlot(DrawProtocolMap& map, int h);

// A disabled context gets no messages and its queue takes no packets.
bool IsEnabledContext(const DrawProtocolMap& map, int h);

// Sets the enabled flag (the low byte of enable). Enabling with exactly 1
// empties the queue; so does enabling a disabled context with any value, as
// its queue took nothing while it was disabled.
void EnableContext(DrawProtocolMap& map, int h, uint32_t enable);

// Writes the overlap status into both records and returns it.
uint32_t SetContextOverlap(DrawProtocolMap& map, int h, bool toTop);

// What a process knows of a slot it opened: that it did, and the owner window
// it gave. The slot itself does not record which process opened it.
struct OpenedHere {
  bool Opened = false;
  uint64_t Owner = 0;
};

// Whether slot h still holds the context that this process opened there:
// another process may have closed it and the slot gone to someone else. Takes
// any handle in 1 to 29.
bool IsOwnContext(const DrawProtocolMap& map, int h, const OpenedHere& opened);

// Whether a process may replace the slot's record of that form (ContextA for
// the 8-bit form, ContextW for the wide one) with record. Packets are written
// into buffers sized by the program that opened the context, so only that
// program may change lcPktData or lcPktMode; any other field anyone may set.
bool MaySetContext(const DrawProtocolMap& map, int h, const LOGCONTEXTA& record, const OpenedHere& opened);
bool MaySetContext(const DrawProtocolMap& map, int h, const LOGCONTEXTW& record, const OpenedHere& opened);

}  // namespace corv::wintab
