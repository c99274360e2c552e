#include "settings/ui/FittedText.h"

#include <map>

#include "settings/ui/FontFace.h"
#include "shared/win/WideText.h"

namespace corv::ui {

namespace {
// A tab (as between a label and its value) is a gap to the next tab stop,
// measured as it is drawn, never a glyph.
constexpr UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
}  // namespace

const TextFit& FittedText::Layout(HDC dc, const std::wstring& text, int32_t width, int32_t height,
                                  int32_t designHeight, const wchar_t* face) {
  if (font_ && text == text_ && width == width_ && height == height_ && designHeight == designHeight_ &&
      face_ == face) {
    return fit_;
  }
  text_ = text;
  face_ = face;
  width_ = width;
  height_ = height;
  designHeight_ = designHeight;

  // One font per height tried; a fit tries a handful at most.
  std::map<int32_t, OwnedFont> fonts;
  const TextWidth measure = [&](std::u16string_view part, int32_t fontHeight) {
    OwnedFont& font = fonts[fontHeight];
    if (!font) font.Reset(CreateFaceFont(fontHeight, face));
    SelectedObject selected(dc, font.Get());
    RECT extent{};
    DrawTextW(dc, Wide(part.data()), static_cast<int>(part.size()), &extent, kLineFormat | DT_CALCRECT);
    return static_cast<int32_t>(extent.right - extent.left);
  };
  fit_ = FitText(std::u16string_view(Utf16(text.c_str()), text.size()), TextBox{width, height, designHeight, MinimumFontHeight(designHeight)}, measure);
  font_ = std::move(fonts[fit_.fontHeight]);
  if (!font_) font_.Reset(CreateFaceFont(fit_.fontHeight, face));
  return fit_;
}

void FittedText::Draw(HDC dc, const std::wstring& text, const RECT& box, int32_t designHeight, const wchar_t* face,
                      UINT align) {
  const int32_t width = box.right - box.left;
  const int32_t height = box.bottom - box.top;
  Layout(dc, text, width, height, designHeight, face);
  SelectedObject selected(dc, font_.Get());
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const int32_t lineHeight = fit_.fontHeight;
  const int32_t lines = static_cast<int32_t>(fit_.lines.size());
  int32_t top = box.top + (height - lines * lineHeight) / 2;
  // A text too long even at the smallest height ends in an ellipsis, so the
  // cut is seen.
  const UINT format = kLineFormat | DT_TOP | align | (fit_.fits ? 0 : DT_END_ELLIPSIS);
  for (const std::u16string& line : fit_.lines) {
    RECT lineBox{box.left, top, box.right, top + lineHeight};
    DrawTextW(dc, Wide(line.c_str()), static_cast<int>(line.size()), &lineBox, format);
    top += lineHeight;
  }
  SetBkMode(dc, oldMode);
}

}  // namespace corv::ui
