/*
 * Draws static text over what the parent has painted: when the parent reflects the control's
 * colour request, the answer sets text colour, font and a hollow brush. SetCaptionColor prepares
 * the colour and font that this answer uses.
 */
#include "settings/ui/skin/Caption.h"

#include "settings/ui/FontFace.h"
#include "settings/ui/Screen.h"

namespace corv::ui {

void CCaption::SetCaptionColor(COLORREF color) {
  textColor_ = color;
  font_.Reset(CreateFaceFont(ScaledFontHeight(fontSize, PrimaryScreenSize()), kUiFaceName));
  if (hwnd_) {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

void CCaption::SetCaptionText(const wchar_t* text) {
  SetWindowTextW(hwnd_, text);
  // The rectangle is in the parent's client coordinates, which invalidating the parent needs.
  const Rect r = ChildRectInParent(hwnd_);
  RECT area = ToRECT(r);
  InvalidateRect(GetParent(hwnd_), &area, TRUE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

bool CCaption::OnReflectedMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != WM_CTLCOLORSTATIC) return false;
  HDC dc = reinterpret_cast<HDC>(wParam);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, textColor_);
  if (font_) SelectObject(dc, font_.Get());
  result = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
  return true;
}

}  // namespace corv::ui
