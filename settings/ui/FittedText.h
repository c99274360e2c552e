// A text drawn in a fixed box in the font the box can hold: the design height
// when the text fits, else a smaller height or several lines (TextFit). The
// layout is kept until the text, the box or the design height changes.
#pragma once

#include <windows.h>

#include <string>

#include "settings/core/TextFit.h"
#include "settings/ui/GdiObject.h"

namespace corv::ui {

class FittedText {
 public:
  // Draws text in box of dc (transparent background, colour as set in dc),
  // lines centred vertically as a block; align is DT_LEFT or DT_CENTER.
  void Draw(HDC dc, const std::wstring& text, const RECT& box, int32_t designHeight, const wchar_t* face,
            UINT align);

  // The layout of the last Draw or Layout call.
  const TextFit& Fit() const { return fit_; }
  // Lays the text out for the box without drawing it.
  const TextFit& Layout(HDC dc, const std::wstring& text, int32_t width, int32_t height, int32_t designHeight,
                        const wchar_t* face);

 private:
  std::wstring text_;
  std::wstring face_;
  int32_t width_ = -1;
  int32_t height_ = -1;
  int32_t designHeight_ = -1;
  TextFit fit_;
  OwnedFont font_;
};

}  // namespace corv::ui
