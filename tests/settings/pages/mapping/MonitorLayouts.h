// Synthetic desktops for the mapping tests.
#pragma once

#include <ostream>

#include "settings/pages/mapping/core/MonitorLayout.h"

namespace corv {

// Failures show rectangles as their edges.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace corv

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

// A 1920 x 1080 and a 1280 x 1024 monitor without scaling, arranged as
// people arrange them on a desk, the primary one (entry 1) at the origin.
// None of these desktops fills its bounding box: each has an empty strip.
inline MonitorLayout Unscaled(const Rect& primary, const Rect& second) {
  return MakeLayout({{primary, primary}, {second, second}});
}
// Monitor 2 left of the primary: the strip lies below monitor 2.
inline MonitorLayout SecondLeft() { return Unscaled({0, 0, 1920, 1080}, {-1280, 0, 0, 1024}); }
// Monitor 2 above the primary: the strip lies right of monitor 2.
inline MonitorLayout SecondAbove() { return Unscaled({0, 0, 1920, 1080}, {0, -1024, 1280, 0}); }
// The primary (the 1280 x 1024 one) on the right: the strip lies below it.
inline MonitorLayout PrimaryOnTheRight() { return Unscaled({0, 0, 1280, 1024}, {-1920, 0, 0, 1080}); }
// The two aligned at their bottom edges: the empty corner lies above monitor 2.
inline MonitorLayout AlignedAtTheBottom() { return Unscaled({0, 0, 1920, 1080}, {-1280, 56, 0, 1080}); }

// The primary monitor at 150 % (1920 x 1080 pixels reported as 1280 x 720),
// a taller one without scaling to its right: an empty strip below the
// primary in both spaces, 0 .. 1920 x 1080 .. 1200 in physical pixels and
// 0 .. 1280 x 720 .. 1200 in logical ones.
inline MonitorLayout ScaledBesideTaller() {
  return MakeLayout({{{0, 0, 1280, 720}, {0, 0, 1920, 1080}}, {{1280, 0, 3200, 1200}, {1920, 0, 3840, 1200}}});
}

}  // namespace corv::test
