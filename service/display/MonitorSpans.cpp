/*
 * Flattens the published monitor tables into two caller-supplied arrays, holding the tables so
 * that a refresh cannot free them during the copy.
 */
#include "service/display/MonitorSpans.h"

#include <algorithm>
#include <memory>

#include "service/display/MonitorTables.h"

namespace corv {

uint32_t CopyMonitorSpans(std::span<MonitorSpan> first, std::span<MonitorSpan> second) {
  std::shared_ptr<const MonitorTables> tables = CurrentMonitorTables();
  if (!tables) return 0;
  // The plus one is for record 0, the desktop: three monitors with spans of three copy records 0
  // to 2 and return 2.
  const size_t records = std::min({first.size(), second.size(),
                                   static_cast<size_t>(std::clamp(tables->MonitorCount, 0, kMaxMonitors)) + 1});
  for (size_t i = 0; i < records; ++i) {
    const MonitorRecord& f = tables->First.Records[i];
    const MonitorRecord& s = tables->Second.Records[i];
    first[i] = {f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom, f.MonitorId};
    second[i] = {s.Rect.Left, s.Rect.Top, s.Rect.Right, s.Rect.Bottom, s.MonitorId};
  }
  return records == 0 ? 0 : static_cast<uint32_t>(records - 1);
}

}  // namespace corv
