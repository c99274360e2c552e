// A rectangle in desktop pixels (right and bottom exclusive), as the monitor
// enumeration gives them. Widths are computed in 64 bits so that monitors at
// negative origins and far-apart layouts never overflow.
#pragma once

#include <cstdint>

namespace corv {

struct DesktopRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int64_t Width() const { return int64_t{Right} - Left; }
  int64_t Height() const { return int64_t{Bottom} - Top; }
  bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
  bool Contains(int64_t x, int64_t y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
  bool operator==(const DesktopRect&) const = default;
};

}  // namespace corv
