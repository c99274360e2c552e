/*
 * Puts a rectangle's edges in order by swapping each reversed pair independently.
 */
#include "settings/core/Geometry.h"

#include <utility>

namespace corv {

Rect Rect::Normalized() const {
  Rect r = *this;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

}  // namespace corv
