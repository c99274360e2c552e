// Maps a pen position in tablet units through the work area, left-hand
// orientation, calibration and screen mapping onto the desktop, and computes
// the absolute mouse, Windows Ink and Wintab coordinates and the pressure.
#pragma once

#include <cstdint>

#include "service/pen/core/PenContext.h"

namespace corv {

enum class MapResult {
  Mapped,
  OutsideTablet,      // beyond MaxX or MaxY
  OutsideWorkArea,
  NoMonitor,
  CalibratedOutside,  // calibration moved the point off the tablet
};

// The trace line for a dropped report, or null when there is none.
const char* MapResultMessage(MapResult result);

// Maps Pen.PenX/PenY in place and fills the Mouse, Ink and Wintab outputs.
MapResult MapPenPoint(PenContext& tablet, const PenEnvironment& env);

// Fills env.Output and env.FineOutput from the resolved settings (screen map
// resolved against env.Monitors), the tables and env.FineMode's rectangles.
// Runs with every snapshot, after UpdateScreenMap.
void ResolveOutputRects(const DeviceDescription& device, const TabletSettings& settings, PenEnvironment& env);

// The last two steps of MapPenPoint, for a point already in tablet units.
void ComputeOutputCoords(PenContext& tablet, const PenEnvironment& env);
void ApplyPenPressure(PenContext& tablet);

// Wintab coordinates from the cursor position, after relative motion.
void WintabCoordsFromCursor(PenContext& tablet, const MonitorTables& tables, int32_t cursorX, int32_t cursorY);

// The absolute mouse value (0-65535 over the primary screen, of primarySize
// pixels) that puts the pointer on a desktop pixel. Pixels left of or above
// the primary screen give negative values, those beyond it values past
// 65535; a pixel off the desktop [desktopLow, desktopHigh) is taken to its
// nearest edge. Every absolute mouse input goes through here.
int32_t MouseCoordinate(int64_t pixel, int64_t primarySize, int64_t desktopLow, int64_t desktopHigh);

// Fine mode counts only once its rectangle was computed.
bool FineModeInForce(const FineModeState& fine);

}  // namespace corv
