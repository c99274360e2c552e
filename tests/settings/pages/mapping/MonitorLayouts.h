// Synthetic desktops for the mapping tests.
#pragma once

#include "settings/pages/mapping/core/MonitorLayout.h"

namespace corv::test {

inline MonitorLayout MakeLayout(std::initializer_list<std::pair<Rect, Rect>> monitors) {
  MonitorLayout layout;
  Rect logicalBox, physicalBox;
  int i = 0;
  for (const auto& [logical, physical] : monitors) {
    ++i;
    layout.Logical[i] = logical;
    layout.Physical[i] = physical;
    layout.MonitorId[i] = 100u + static_cast<uint32_t>(i);
    auto grow = [first = i == 1](Rect& box, const Rect& r) {
      if (first) {
        box = r;
        return;
      }
      box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
             std::max(box.bottom, r.bottom)};
    };
    grow(logicalBox, logical);
    grow(physicalBox, physical);
  }
  layout.Count = i;
  layout.Logical[0] = logicalBox;
  layout.Physical[0] = physicalBox;
  return layout;
}

// One monitor without scaling.
inline MonitorLayout OneMonitor() { return MakeLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}}); }
// Two monitors side by side, one desktop spanning both.
inline MonitorLayout TwoMonitorSpan() {
  return MakeLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}}});
}
// The primary monitor at 150 % (1920 x 1080 pixels reported as 1280 x 720),
// a second one without scaling to its right.
inline MonitorLayout ScaledMonitor() {
  return MakeLayout({{{0, 0, 1280, 720}, {0, 0, 1920, 1080}}, {{1280, 0, 3200, 1080}, {1920, 0, 3840, 1080}}});
}
// Two monitors of one model, so of one id (as every monitor under Wine): a
// 1920 x 1080 one and a 1280 x 1024 one to its right.
inline constexpr uint32_t kOneModelId = 12814;
inline MonitorLayout TwoMonitorsOfOneModel() {
  MonitorLayout layout =
      MakeLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}}});
  layout.MonitorId[1] = layout.MonitorId[2] = kOneModelId;
  return layout;
}
// A second monitor left of and above the primary one.
inline MonitorLayout NegativeOrigin() {
  return MakeLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {{-1280, -200, 0, 824}, {-1280, -200, 0, 824}}});
}

}  // namespace corv::test
