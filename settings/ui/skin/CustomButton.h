// Owner-drawn picture button: a backdrop cut from the parent's background,
// a normal or highlighted picture blended over it, and an optional text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "settings/ui/BitmapImage.h"
#include "settings/ui/Button.h"
#include "settings/ui/skin/PngResource.h"

namespace corv::ui {

class CCustomButton : public Button {
 public:
  // Set by the owner before LoadSkin.
  struct Skin {
    uint32_t normalImageId = 0;       // PNG ids; 0 = none
    uint32_t highlightedImageId = 0;
    uint32_t backgroundId = 0;        // the parent's background picture
    std::wstring text;
    int32_t textOffset = 0;           // pixels added to the text's left edge
    COLORREF normalTextColor = 0;
    COLORREF highlightedTextColor = 0;
    float fontSize = 20.0f;           // design units
  };
  Skin skin;

  // Loads the pictures (premultiplied) and renders the backdrop at the
  // parent's client size. Returns true.
  bool LoadSkin(bool stateImagesOn, bool textShown);

  // The owner's mark, e.g. the button of the page shown.
  void SetHighlighted(bool highlighted);
  bool IsHighlighted() const { return highlighted_; }
  // True while drawn in the highlighted state (owner's mark or pointer).
  bool ShowsHighlight() const { return highlighted_ || pointerHighlight_; }

  const BitmapImage& NormalImage() const { return normalImage_; }
  const BitmapImage& Backdrop() const { return backdrop_; }

  // Draws the button into dc as it appears, at width x height.
  void Render(HDC dc, int32_t width, int32_t height);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void DrawItem(const DRAWITEMSTRUCT& item);
  void TrackLeave();

  BitmapImage backdrop_;
  BitmapImage normalImage_;
  BitmapImage highlightedImage_;
  std::unique_ptr<Gdiplus::Bitmap> backgroundPicture_;
  bool stateImagesOn_ = false;
  bool textShown_ = false;
  bool highlighted_ = false;
  bool pointerHighlight_ = false;  // pressed, or hovered (close button), until the pointer leaves
  bool trackingLeave_ = false;
};

}  // namespace corv::ui
