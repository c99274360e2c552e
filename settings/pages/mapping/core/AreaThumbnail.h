// A rectangle of a space (the physical desktop, or the tablet from 0, 0 to
// MaxX, MaxY) drawn on a thumbnail of that space, and back: the preview
// rectangles of the mapping page and the trackers of the two area dialogs.
//
// A space or thumbnail without size gives the whole thumbnail (and the whole
// space back), never a division by zero.
#pragma once

#include <cstdint>

#include "settings/core/Geometry.h"

namespace corv {

// Left, top, width and height of an area as fractions of its space.
struct AreaFractions {
  float x = 0.0f;
  float y = 0.0f;
  float w = 1.0f;
  float h = 1.0f;
};

AreaFractions FractionsOf(const Rect& area, const Rect& space);
// left := thumb.left + thumb.width * x, right := left + thumb.width * w, and
// the same vertically, each truncated toward zero. Not normalised.
Rect PlaceFractions(const AreaFractions& f, const Rect& thumb);

// The forward mapping of the dialogs: the area on the thumbnail, edges
// swapped where the first is the greater.
Rect AreaToThumbnail(const Rect& area, const Rect& space, const Rect& thumb);
// The inverse: the tracker's rectangle on the thumbnail back into the space.
Rect ThumbnailToArea(const Rect& tracker, const Rect& thumb, const Rect& space);

// Holds a tracker rectangle on the thumbnail after a drag: an edge past the
// thumbnail's edge is pulled back, a rectangle wholly outside is moved in
// with its size kept, and the bottom edge stops at lowerLimit.
Rect ClampTrackerToThumbnail(Rect tracker, const Rect& thumb, int32_t lowerLimit);

// The lowest the tracker's bottom may go on the desktop thumbnail when the
// chosen area must stay on this monitor: its bottom edge on the thumbnail,
// wherever the monitor stands on the desktop (both in physical pixels).
int32_t MonitorLowerLimit(const Rect& thumb, const Rect& monitor, const Rect& desktop);

}  // namespace corv
