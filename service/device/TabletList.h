// The list of open tablets and the lock that guards it and the life of every
// listed tablet. The window thread holds it while it adds or removes a
// tablet, the main thread from resolving a tablet handle to the end of the
// request that uses it. A tablet's own threads never take it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace corv {

class CTablet;

std::recursive_mutex& TabletListLock();

// All of these are called with the lock held.
int GetTabletCount();
CTablet* GetTabletAt(int index);  // null outside 0..count-1
CTablet* ResolveTabletHandle(uint64_t handle);
// The first tablet whose connection's DevicePath equals the upper-cased path.
CTablet* FindTabletByPath(const std::u16string& path);
// Appends the tablet (1); 0 for a null tablet.
int AddTablet(CTablet* tablet);
// Unlinks the tablet (1); 0 when it is not listed. The caller frees it after
// releasing the lock.
int RemoveTablet(CTablet* tablet);

// Opens and queries the device of an upper-cased interface path without the
// lock (it can take a second), then takes the lock and lists the tablet
// unless one of that path was listed meanwhile or the device was removed
// meanwhile (AbandonOpensOfPath). Call without the lock held. The new
// tablet's handle, or 0 when none was added.
uint64_t OpenAndAddTablet(const std::u16string& path);
// With the lock held: the device of the path went away, so every
// OpenAndAddTablet of it under way now lists nothing. One that starts later
// opens the device plugged in again and lists it.
void AbandonOpensOfPath(const std::u16string& path);

// Unlinks every tablet and hands them over (shutdown): from here on no
// request or removal reaches them.
std::vector<CTablet*> UnlinkAllTablets();

// A new tablet handle: counts up from 1 and is never reused while the service
// runs, so a stale handle never names a newer tablet.
uint64_t NextTabletHandle();

}  // namespace corv
