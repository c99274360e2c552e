// The edges a user types or captures for the screen area (physical pixels)
// and the tablet area (tablet units): read, held within their space, and
// checked before the rectangle is stored. The service never gets an
// inverted or empty area.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "settings/core/Geometry.h"

namespace corv {

enum class AreaEdge { Left, Top, Right, Bottom };

inline int32_t& EdgeOf(Rect& r, AreaEdge edge) {
  switch (edge) {
    case AreaEdge::Left: return r.left;
    case AreaEdge::Top: return r.top;
    case AreaEdge::Right: return r.right;
    default: return r.bottom;
  }
}

// A signed decimal number after optional blanks; text without a leading
// number reads as 0, a number beyond 32 bits as the nearest limit.
int32_t ParseEdge(std::u16string_view text);

// A typed screen edge held on its side of the desktop: a top above the
// desktop's top becomes its top, and so on. The other side is not checked.
int32_t ClampScreenEdge(AreaEdge edge, int32_t value, const Rect& desktop);
// A typed tablet edge: a negative left or top becomes 0; a right or bottom
// above the maximum, compared as unsigned, becomes the maximum (so a
// negative one does too).
int32_t ClampTabletEdge(AreaEdge edge, int32_t value, uint32_t maxX, uint32_t maxY);

// The area with its edges in order; nothing when it has no width or no
// height.
std::optional<Rect> UsableArea(const Rect& area);
// The same, held within 0 .. MaxX, 0 .. MaxY first.
std::optional<Rect> UsableTabletArea(const Rect& area, uint32_t maxX, uint32_t maxY);

}  // namespace corv
