// What the mapping page shows of the current mapping: the checked items of
// its two area drop-downs and where the preview draws the screen area and
// the tablet area; and what a screen-mapping choice stores.
#pragma once

#include <cstdint>

#include "settings/core/Geometry.h"
#include "settings/pages/mapping/core/AreaThumbnail.h"
#include "settings/pages/mapping/core/MonitorLayout.h"

namespace corv {

// Commands of the screen-mapping and work-area drop-downs.
inline constexpr uint32_t kMapAllCommand = 32799;
inline constexpr uint32_t kMapPartCommand = 32800;  // monitor n: 32800 + n
inline constexpr uint32_t kWholeTabletCommand = 32816;
inline constexpr uint32_t kPartTabletCommand = 32817;
inline constexpr uint32_t kRotationTitleCommand = 32824;
inline constexpr uint32_t kRotate0Command = 32825;
inline constexpr uint32_t kRotate270Command = 32828;

struct ScreenMapView {
  AreaFractions fractions;        // of the physical desktop
  uint32_t checkedCommand = 0;    // 0: leave the drop-down as it is
};

// The part of the desktop is shown exactly when ScreenId says so; the mapped
// rectangle is then in logical pixels. A monitor id that no monitor carries
// shows the whole desktop; of monitors of one model (one id) the one whose
// rectangle is the mapped one is shown.
ScreenMapView ViewOfScreenMap(uint32_t screenId, const Rect& mapped, const MonitorLayout& layout);

struct WorkAreaView {
  AreaFractions fractions;  // of the tablet
  uint32_t checkedCommand = kWholeTabletCommand;
};
WorkAreaView ViewOfWorkArea(const Rect& area, uint32_t maxX, uint32_t maxY);

struct ScreenMapChoice {
  uint32_t screenId = 0;
  Rect mapped;
};
// The all item or a monitor item; false (nothing to store) for the part
// item, other commands, or a monitor that no longer exists.
bool ChooseScreenMap(uint32_t command, const MonitorLayout& layout, ScreenMapChoice& choice);

}  // namespace corv
