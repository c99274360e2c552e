#include "settings/ui/skin/Caption.h"

#include <string>

#include "settings/ui/FontFace.h"
#include "settings/ui/ParentBackground.h"
#include "settings/ui/Screen.h"

namespace corv::ui {

void CCaption::SetCaptionColor(COLORREF color) {
  textColor_ = color;
  font_.Reset(CreateFaceFont(ScaledFontHeight(fontSize, PrimaryScreenSize()), kUiFaceName));
  if (hwnd_) {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
}

void CCaption::SetCaptionText(const wchar_t* text) {
  SetWindowTextW(hwnd_, text);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void CCaption::Render(HDC dc, int32_t width, int32_t height) {
  const RECT all{0, 0, width, height};
  PaintParentBackground(hwnd_, dc, all);
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
  SetTextColor(dc, textColor_);
  const UINT style = static_cast<UINT>(GetWindowLongPtrW(hwnd_, GWL_STYLE)) & SS_TYPEMASK;
  text_.Draw(dc, text, all, ScaledFontHeight(fontSize, PrimaryScreenSize()), kUiFaceName,
             style == SS_CENTER ? DT_CENTER : style == SS_RIGHT ? DT_RIGHT : DT_LEFT);
}

void CCaption::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Drawn in memory and copied at once, so the text never flickers.
  MemoryDC memory(dc);
  OwnedBitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
  if (memory && bitmap && client.right > 0 && client.bottom > 0) {
    SelectedObject selected(memory.Get(), bitmap.Get());
    Render(memory.Get(), client.right, client.bottom);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
  }
  EndPaint(hwnd_, &paint);
}

LRESULT CCaption::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers everything
    case WM_SETTEXT: {
      const LRESULT result = DefaultHandling(message, wParam, lParam);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return result;
    }
    default:
      return DefaultHandling(message, wParam, lParam);
  }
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
