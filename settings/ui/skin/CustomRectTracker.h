// The tracker of the part-of-screen and part-of-tablet dialogs: a frame in
// the caller's pen, one pixel outside the rectangle, with blue filled handles.
#pragma once

#include "settings/ui/RectTracker.h"

namespace corv::ui {

class CCustomRectTracker : public RectTracker {
 public:
  ~CCustomRectTracker() override = default;
  using RectTracker::Draw;
  void Draw(HDC dc, HPEN pen) const;
};

}  // namespace corv::ui
