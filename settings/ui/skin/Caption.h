// Transparent static text with its own colour and font.
#pragma once

#include <windows.h>

#include "settings/ui/Control.h"
#include "settings/ui/GdiObject.h"

namespace corv::ui {

class CCaption : public Control {
 public:
  float fontSize = 18.0f;  // design units; set before SetCaptionColor

  // Stores the colour and makes the font again at the current font size.
  void SetCaptionColor(COLORREF color);
  // Sets the text and repaints the parent under it (a transparent text
  // cannot erase its old text itself).
  void SetCaptionText(const wchar_t* text);

  COLORREF TextColor() const { return textColor_; }
  HFONT Font() const { return font_.Get(); }

 protected:
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  OwnedFont font_;
  COLORREF textColor_ = 0;
};

}  // namespace corv::ui
