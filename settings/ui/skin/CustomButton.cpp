#include "settings/ui/skin/CustomButton.h"

#include <cmath>
#include <cstdlib>

#include "settings/ui/FontFace.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/skin/PictureCache.h"
#include "settings/ui/Screen.h"

namespace corv::ui {

namespace {
constexpr int kCloseButton = 1010;
constexpr int kMinimiseButton = 1026;
constexpr int kCentredTextButton = 1036;
}  // namespace

bool CCustomButton::LoadSkin(bool stateImagesOn, bool textShown) {
  stateImagesOn_ = stateImagesOn;
  textShown_ = textShown;
  normalImage_ = skin.normalImageId ? CachedPicture(skin.normalImageId) : nullptr;
  highlightedImage_.reset();

  backdrop_.reset();
  if (skin.backgroundId) {
    // The backdrop is the parent's background at the parent's real size, so
    // the part behind the button matches the page it sits on.
    RECT parent{};
    GetClientRect(GetParent(hwnd_), &parent);
    int32_t width = parent.right;
    int32_t height = parent.bottom;
    if (width <= 0 || height <= 0) {
      const ScreenSize screen = PrimaryScreenSize();
      width = ScaleDesignX(756, screen);
      height = ScaleDesignY(569, screen);
    }
    backdrop_ = RenderedPicture(skin.backgroundId, width, height);
  }
  Redraw();
  return true;
}

const BitmapImage& CCustomButton::NormalImage() const {
  static const BitmapImage none;
  return normalImage_ ? *normalImage_ : none;
}

const BitmapImage& CCustomButton::Backdrop() const {
  static const BitmapImage none;
  return backdrop_ ? *backdrop_ : none;
}

void CCustomButton::SetHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  // The owner's clearing ends a press's highlight too: the leave notice that
  // would end it is lost when a modal dialog takes the mouse, or never comes
  // while the pointer rests on the button.
  if (!highlighted) {
    pointerHighlight_ = false;
    trackingLeave_ = false;  // a lost notice: the next press asks again
  }
  Redraw();
}

void CCustomButton::TrackLeave() {
  if (trackingLeave_) return;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
  trackingLeave_ = TrackMouseEvent(&track) != FALSE;
}

LRESULT CCustomButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (Id() == kCloseButton) {
        pointerHighlight_ = true;
        TrackLeave();
        Redraw();
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      const LRESULT result = DefaultHandling(message, wParam, lParam);
      if (!hwnd_) return result;  // the click may have destroyed the button
      pointerHighlight_ = true;
      // Every button hears when the pointer leaves, so a press does not leave
      // it highlighted for good.
      TrackLeave();
      Redraw();
      return result;
    }
    case WM_MOUSELEAVE: {
      pointerHighlight_ = false;
      trackingLeave_ = false;
      const LRESULT result = DefaultHandling(message, wParam, lParam);
      Redraw();
      return result;
    }
    case WM_MOUSEHOVER:
      pointerHighlight_ = true;
      break;
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

bool CCustomButton::OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_DRAWITEM) return Button::OnReflectedMessage(message, wParam, lParam, result);
  DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  result = TRUE;
  return true;
}

void CCustomButton::DrawItem(const DRAWITEMSTRUCT& item) {
  const int32_t width = item.rcItem.right - item.rcItem.left;
  const int32_t height = item.rcItem.bottom - item.rcItem.top;
  if (width <= 0 || height <= 0) return;
  MemoryDC memory(item.hDC);
  OwnedBitmap bitmap(CreateCompatibleBitmap(item.hDC, width, height));
  if (!memory || !bitmap) return;
  {
    SelectedObject selected(memory.Get(), bitmap.Get());
    Render(memory.Get(), width, height);
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory.Get(), 0, 0, SRCCOPY);
  }
}

void CCustomButton::Render(HDC dc, int32_t width, int32_t height) {
  const float s = FontScale(PrimaryScreenSize());

  RECT inParent{0, 0, width, height};
  MapWindowPoints(hwnd_, GetParent(hwnd_), reinterpret_cast<POINT*>(&inParent), 2);
  if (backdrop_) backdrop_->CopyTo(dc, 0, 0, width, height, inParent.left, inParent.top);

  int32_t x = 0, y = 0, w = width, h = height;
  const int id = Id();
  if (id == kCloseButton || id == kMinimiseButton) {
    const BitmapImage& normal = NormalImage();
    if (s > 1.0f) {
      w = normal.Width();
      h = normal.Height();
    } else {
      w = h = static_cast<int32_t>(static_cast<float>(height) * s);
    }
    y = static_cast<int32_t>(static_cast<float>(std::abs(height - normal.Height())) * s * 0.5f);
  }
  const bool highlightedNow = ShowsHighlight();
  if (stateImagesOn_ && highlightedNow) {
    if (skin.highlightedImageId && !highlightedImage_) highlightedImage_ = CachedPicture(skin.highlightedImageId);
    if (highlightedImage_) highlightedImage_->AlphaBlendTo(dc, x, y, w, h);
  } else if (normalImage_) {
    normalImage_->AlphaBlendTo(dc, x, y, w, h);
  }

  if (textShown_) {
    SetTextColor(dc, highlightedNow ? skin.highlightedTextColor : skin.normalTextColor);
    // A translation longer than the design's text gets a smaller font or a
    // second line, never a cut word.
    const RECT box{skin.textOffset, 0, width - skin.textRightMargin, height};
    text_.Draw(dc, skin.text, box, static_cast<int32_t>(s * skin.fontSize), kUiFaceName,
               id == kCentredTextButton ? DT_CENTER : DT_LEFT);
  }
}

}  // namespace corv::ui
