/*
 * Translates the stored mapping into preview fractions and a checked menu command, and a chosen
 * command back into values to store. Fractions keep their whole-space default wherever no branch
 * sets them.
 */
#include "settings/pages/mapping/core/MappingView.h"

#include "settings/pages/mapping/core/MonitorConversion.h"
#include "shared/core/SettingsLink.h"

namespace corv {

ScreenMapView ViewOfScreenMap(uint32_t screenId, const Rect& mapped, const MonitorLayout& layout) {
  ScreenMapView view;
  const Rect& desktop = layout.Desktop();
  if (screenId == SCREEN_MAP_PART) {
    // The stored part is logical while the desktop is physical, so it is converted first;
    // otherwise the fractions would be off on scaled monitors.
    view.fractions = FractionsOf(LogicalToPhysical(layout, mapped).Physical, desktop);
    view.checkedCommand = kMapPartCommand;
  } else if (screenId == SCREEN_MAP_ALL) {
    view.checkedCommand = kMapAllCommand;
  } else if (int i = layout.FindPhysical(screenId, mapped)) {
    view.fractions = FractionsOf(layout.Physical[i], desktop);
    view.checkedCommand = kMapPartCommand + static_cast<uint32_t>(i);
  }
  return view;
}

WorkAreaView ViewOfWorkArea(const Rect& area, uint32_t maxX, uint32_t maxY) {
  WorkAreaView view;
  const Rect tablet{0, 0, static_cast<int32_t>(maxX), static_cast<int32_t>(maxY)};
  view.fractions = FractionsOf(area, tablet);
  if (!(area == tablet)) view.checkedCommand = kPartTabletCommand;
  return view;
}

bool ChooseScreenMap(uint32_t command, const MonitorLayout& layout, ScreenMapChoice& choice) {
  if (command == kMapAllCommand) {
    choice.screenId = SCREEN_MAP_ALL;
    choice.mapped = layout.Logical[0];
    return true;
  }
  // Also guarantees that the unsigned subtraction below gives at least 1, so entry 0, the whole
  // desktop, is never taken for a monitor.
  if (command <= kMapPartCommand) return false;
  const uint32_t n = command - kMapPartCommand;
  // With two monitors, command 32803 gives 3 and is refused, leaving choice untouched.
  if (n > static_cast<uint32_t>(layout.MonitorCount())) return false;
  choice.screenId = layout.MonitorId[n];
  // Physical, unlike the logical rectangle of the all item, because FindPhysical later compares
  // the stored rectangle with the physical table.
  choice.mapped = layout.Physical[n];
  return true;
}

}  // namespace corv
