// Transparent static text with its own colour and font. It paints itself:
// the parent's background under it, then the text in the largest font (up to
// its design size) at which the text fits its box, on more lines where the
// box is high enough.
#pragma once

#include <windows.h>

#include "settings/ui/Control.h"
#include "settings/ui/FittedText.h"
#include "settings/ui/GdiObject.h"

namespace corv::ui {

class CCaption : public Control {
 public:
  float fontSize = 18.0f;  // design units; set before SetCaptionColor

  // Stores the colour and makes the font again at the current font size.
  void SetCaptionColor(COLORREF color);
  // Sets the text and repaints.
  void SetCaptionText(const wchar_t* text);

  COLORREF TextColor() const { return textColor_; }
  HFONT Font() const { return font_.Get(); }
  // The layout of the text at the last painting.
  const TextFit& TextLayout() const { return text_.Fit(); }

  // Draws the caption as it appears into dc (width x height).
  void Render(HDC dc, int32_t width, int32_t height);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Paint();

  OwnedFont font_;
  COLORREF textColor_ = 0;
  FittedText text_;
};

}  // namespace corv::ui
