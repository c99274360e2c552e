// Which monitor a stored screen mapping means. A MonitorId is computed from
// the monitor's model, so two monitors of one model (two identical screens
// on one desk) share it; the mapping rectangle stored with the id tells them
// apart. The service and the settings application pick the same monitor.
#pragma once

#include <cstdint>

namespace corv {

// The entry 1 .. count that carries `id`: of several, the first whose
// rectangle is the stored one (`isStoredRect(i)`), else the first; 0 when no
// entry carries it. With one monitor per model this is the first match.
template <class IdAt, class IsStoredRect>
int FindMappedMonitor(int count, uint32_t id, IdAt idAt, IsStoredRect isStoredRect) {
  int first = 0;
  for (int i = 1; i <= count; ++i) {
    if (idAt(i) != id) continue;
    if (isStoredRect(i)) return i;
    if (first == 0) first = i;
  }
  return first;
}

}  // namespace corv
