/*
 * Turns typed text and captured rectangles into edges and areas that can be stored. Typed text is
 * parsed to a number first and then held by the clamp for its space, one edge at a time, so
 * nothing there compares an edge with its opposite. Order and size are settled at the end, when
 * the whole rectangle is checked.
 */
#include "settings/pages/mapping/core/AreaEdges.h"

#include <algorithm>
#include <limits>

namespace corv {

int32_t ParseEdge(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Stops before the 64-bit value can overflow on a long run of digits. The extra 1 lets
    // -2147483648 through whole, while 3000000000 ends here and is clamped to 2147483647.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t ClampScreenEdge(AreaEdge edge, int32_t value, const Rect& d) {
  switch (edge) {
    case AreaEdge::Left: return std::max(value, d.left);
    case AreaEdge::Top: return std::max(value, d.top);
    case AreaEdge::Right: return std::min(value, d.right);
    case AreaEdge::Bottom: return std::min(value, d.bottom);
  }
  return value;
}

int32_t ClampTabletEdge(AreaEdge edge, int32_t value, uint32_t maxX, uint32_t maxY) {
  switch (edge) {
    case AreaEdge::Left:
    case AreaEdge::Top: return std::max(value, 0);
    case AreaEdge::Right: return static_cast<uint32_t>(value) > maxX ? static_cast<int32_t>(maxX) : value;
    case AreaEdge::Bottom: return static_cast<uint32_t>(value) > maxY ? static_cast<int32_t>(maxY) : value;
  }
  return value;
}

std::optional<Rect> UsableArea(const Rect& area) {
  const Rect r = area.Normalized();
  if (r.left == r.right || r.top == r.bottom) return std::nullopt;
  return r;
}

std::optional<Rect> UsableTabletArea(const Rect& area, uint32_t maxX, uint32_t maxY) {
  const int64_t mx = maxX, my = maxY;
  // Clamping comes before the size check, so an area wholly beyond the tablet collapses and is
  // refused: with maxX 1000, edges 1200 and 1500 both become 1000.
  auto hold = [](int32_t v, int64_t max) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, max)); };
  return UsableArea({hold(area.left, mx), hold(area.top, my), hold(area.right, mx), hold(area.bottom, my)});
}

}  // namespace corv
