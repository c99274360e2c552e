// Opening, closing, enabling, overlap, reading and replacing contexts. A
// context handle is the number of a slot of the section.
//
// A caller's context record is read before the context mutex is taken and
// written after it is released: a bad pointer faults with nothing held.
#include <cstring>
#include <type_traits>

#include "wintab/ContextMutexLock.h"
#include "wintab/WintabApi.h"
#include "wintab/WintabLibrary.h"
#include "wintab/core/ContextSlots.h"
#include "wintab/core/WintabConstants.h"

using namespace corv;
using namespace corv::wintab;

namespace {

class LiveWindows : public OwnerWindowCheck {
 public:
  bool IsGone(uint64_t owner) const override { return !IsWindow(OwnerWindow(owner)); }
};

int SlotOf(HCTX context) { return static_cast<int>(reinterpret_cast<intptr_t>(context)); }
int64_t HandleValue(HCTX context) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(context)); }

// The open slot a handle names, or 0.
int OpenSlot(HCTX context) {
  return IsOpenContext(Library().View(), HandleValue(context)) ? SlotOf(context) : 0;
}

void PostToOwner(DrawProtocolMap& map, int h, UINT message, LPARAM lParam) {
  PostMessageW(OwnerWindow(map.ContextOwner[h]), message, static_cast<WPARAM>(h), lParam);
}

template <typename Record>
HCTX OpenContext(HWND window, const Record* record, BOOL enable) {
  WintabLibrary& library = Library();
  DrawProtocolMap* map = library.View();
  if (map == nullptr || record == nullptr) return nullptr;
  Record copy;
  std::memcpy(&copy, record, sizeof copy);
  constexpr bool wide = std::is_same_v<Record, LOGCONTEXTW>;
  const WintabLibrary::ContextListLock list = library.LockContextList();
  int h = 0;
  {
    ContextMutexLock lock(library.Mutex());
    h = ClaimContextSlot(*map, wide, &copy, static_cast<uint32_t>(enable), OwnerValue(window), LiveWindows());
    if (h == 0) return nullptr;
    PostMessageW(window, WT_CTXOPEN, static_cast<WPARAM>(h), CXS_ONTOP);
    PostMessageW(window, WT_CTXOVERLAP, static_cast<WPARAM>(h), CXS_ONTOP);
  }
  library.AddProcessContext(list, h, window);
  return reinterpret_cast<HCTX>(static_cast<intptr_t>(h));
}

// WTGetA / WTGetW: the slot's copy of that form, whichever form opened it.
template <typename Record>
BOOL GetContext(HCTX context, Record* out, Record (DrawProtocolMap::*copies)[kContextSlotCount]) {
  const int h = OpenSlot(context);
  if (h == 0 || out == nullptr) return FALSE;
  Record copy;
  {
    ContextMutexLock lock(Library().Mutex());
    std::memcpy(&copy, &(Library().View()->*copies)[h], sizeof copy);
  }
  std::memcpy(out, &copy, sizeof copy);
  return TRUE;
}

// WTSetA / WTSetW: replaces the slot's copy of that form. Only the program
// that opened the context may change its packet layout.
template <typename Record>
BOOL SetContext(HCTX context, const Record* record, Record (DrawProtocolMap::*copies)[kContextSlotCount]) {
  const int h = OpenSlot(context);
  if (h == 0 || record == nullptr) return FALSE;
  Record copy;
  std::memcpy(&copy, record, sizeof copy);
  // Before the mutex: the list lock is never taken while the mutex is held.
  const OpenedHere opened = Library().OpenedSlot(h);
  DrawProtocolMap& map = *Library().View();
  ContextMutexLock lock(Library().Mutex());
  if (!MaySetContext(map, h, copy, opened)) return FALSE;
  std::memcpy(&(map.*copies)[h], &copy, sizeof copy);
  PostToOwner(map, h, WT_CTXUPDATE, 0);
  return TRUE;
}

}  // namespace

extern "C" {

HCTX WINAPI WTOpenA(HWND window, LPLOGCONTEXTA context, BOOL enable) {
  return OpenContext(window, context, enable);
}

HCTX WINAPI WTOpenW(HWND window, LPLOGCONTEXTW context, BOOL enable) {
  return OpenContext(window, context, enable);
}

BOOL WINAPI WTClose(HCTX context) {
  const int h = OpenSlot(context);
  if (h == 0) return FALSE;
  WintabLibrary& library = Library();
  const WintabLibrary::ContextListLock list = library.LockContextList();
  {
    DrawProtocolMap& map = *library.View();
    ContextMutexLock lock(library.Mutex());
    // Another thread may have closed it meanwhile.
    if (!IsOpenContext(&map, h)) return FALSE;
    CloseContextSlot(map, h);
    PostToOwner(map, h, WT_CTXCLOSE, 0);
  }
  library.RemoveProcessContext(list, h);
  return TRUE;
}

BOOL WINAPI WTEnable(HCTX context, BOOL enable) {
  const int h = OpenSlot(context);
  if (h == 0) return FALSE;
  ContextMutexLock lock(Library().Mutex());
  EnableContext(*Library().View(), h, static_cast<uint32_t>(enable));
  return TRUE;
}

BOOL WINAPI WTOverlap(HCTX context, BOOL toTop) {
  const int h = OpenSlot(context);
  if (h == 0) return FALSE;
  DrawProtocolMap& map = *Library().View();
  ContextMutexLock lock(Library().Mutex());
  const uint32_t status = SetContextOverlap(map, h, toTop != FALSE);
  PostToOwner(map, h, WT_CTXOVERLAP, status);
  return TRUE;
}

// Configuration, extensions and saving are not offered: the answer only says
// whether the context is open.
BOOL WINAPI WTConfig(HCTX context, HWND) { return OpenSlot(context) != 0; }
BOOL WINAPI WTExtGet(HCTX context, UINT, LPVOID) { return OpenSlot(context) != 0; }
BOOL WINAPI WTSave(HCTX context, LPVOID) { return OpenSlot(context) != 0; }

BOOL WINAPI WTExtSet(HCTX context, UINT, LPVOID) {
  const int h = OpenSlot(context);
  if (h == 0) return FALSE;
  PostToOwner(*Library().View(), h, WT_CTXUPDATE, 0);
  return TRUE;
}

HCTX WINAPI WTRestore(HWND, LPVOID, BOOL) { return nullptr; }

BOOL WINAPI WTGetA(HCTX context, LPLOGCONTEXTA record) { return GetContext(context, record, &DrawProtocolMap::ContextA); }
BOOL WINAPI WTGetW(HCTX context, LPLOGCONTEXTW record) { return GetContext(context, record, &DrawProtocolMap::ContextW); }

BOOL WINAPI WTSetA(HCTX context, LPLOGCONTEXTA record) { return SetContext(context, record, &DrawProtocolMap::ContextA); }
BOOL WINAPI WTSetW(HCTX context, LPLOGCONTEXTW record) { return SetContext(context, record, &DrawProtocolMap::ContextW); }

}  // extern "C"
