#include "settings/ui/skin/CustomDialogEx.h"

#include <algorithm>
#include <memory>

#include "settings/ui/BitmapImage.h"
#include "settings/ui/skin/PngResource.h"
#include "settings/ui/Screen.h"

namespace corv::ui {

namespace {

// Radio buttons, check boxes and the trackbar of the mapping page paint their
// own background; they get the page's picture under them copied first.
bool TakesPageImage(int id) {
  switch (id) {
    case 1042: case 1043: case 1045: case 1069: case 1070: case 1278: return true;
    default: return false;
  }
}

bool IsEditOrList(HWND control, UINT message) {
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) return true;
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  return _wcsicmp(className, L"Edit") == 0 || _wcsicmp(className, L"ListBox") == 0;
}

}  // namespace

bool CCustomDialogEx::OnInitDialog() {
  ScaleToScreen();
  return true;
}

void CCustomDialogEx::ScaleToScreen() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  referenceWidth_ = client.right;
  referenceHeight_ = client.bottom;
  const ScreenSize screen = PrimaryScreenSize();
  MoveWindow(hwnd_, 0, 0, ScaleDesignX(static_cast<int32_t>(designWidth_), screen),
             ScaleDesignY(static_cast<int32_t>(designHeight_), screen), TRUE);
  ScaleChildren();
  BuildBackground();
}

void CCustomDialogEx::ScaleChildren() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Children are walked by window, not by control id: several share an id
  // such as -1, and a lookup by id would move the first of them again.
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const Rect placed = ScaleChildRect(ChildRectInParent(child), referenceWidth_, referenceHeight_,
                                       client.right, client.bottom);
    MoveWindow(child, placed.left, placed.top, placed.Width(), placed.Height(), TRUE);
  }
  referenceWidth_ = client.right;
  referenceHeight_ = client.bottom;
}

bool CCustomDialogEx::BuildBackground() {
  patternBrush_.Reset();
  const ScreenSize screen = PrimaryScreenSize();
  const int32_t width = ScaleDesignX(static_cast<int32_t>(designWidth_), screen);
  const int32_t height = ScaleDesignY(static_cast<int32_t>(designHeight_), screen);
  std::unique_ptr<Gdiplus::Bitmap> picture;
  if (LoadPngResource(backgroundId_, picture) != kPngLoaded) return false;
  BitmapImage canvas;
  if (!canvas.Create(width, height)) return false;
  {
    MemoryDC dc(nullptr);
    if (!dc) return false;
    SelectedObject selected(dc.Get(), canvas.Handle());
    DrawPictureStretched(dc.Get(), *picture, 0, 0, width, height, true);
  }
  patternBrush_.Reset(CreatePatternBrush(canvas.Handle()));
  InvalidateRect(hwnd_, nullptr, TRUE);
  return static_cast<bool>(patternBrush_);
}

HBRUSH CCustomDialogEx::OnCtlColor(HDC dc, HWND control, UINT message) {
  HBRUSH base = Dialog::OnCtlColor(dc, control, message);
  if (message == WM_CTLCOLORDLG || control == hwnd_) return patternBrush_ ? patternBrush_.Get() : base;
  const int id = GetDlgCtrlID(control);
  if (id == 1141) return base;
  // A hollow brush under an edit or a list leaves the old text behind when
  // the text changes; these keep an opaque window-coloured background.
  if (IsEditOrList(control, message)) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return base ? base : GetSysColorBrush(COLOR_WINDOW);
  }
  SetBkMode(dc, TRANSPARENT);
  if (TakesPageImage(id)) {
    const Rect r = ChildRectInParent(control);
    WindowDC page(hwnd_);
    if (page) BitBlt(dc, 0, 0, r.Width(), r.Height(), page.Get(), r.left, r.top, SRCCOPY);
  }
  return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

}  // namespace corv::ui
