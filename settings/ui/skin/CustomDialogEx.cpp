#include "settings/ui/skin/CustomDialogEx.h"

#include <algorithm>
#include <memory>

#include "settings/ui/BitmapImage.h"
#include "settings/ui/skin/PictureCache.h"
#include "settings/ui/Screen.h"

namespace corv::ui {

namespace {

bool IsEditOrList(HWND control, UINT message) {
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) return true;
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  return _wcsicmp(className, L"Edit") == 0 || _wcsicmp(className, L"ListBox") == 0;
}

}  // namespace

LRESULT CCustomDialogEx::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    HBRUSH background = PatternBrush();
    if (!background) return Dialog::OnMessage(message, wParam, lParam);
    // A themed control asks its parent for the background under itself with
    // the viewport moved to the control's place: the picture starts where
    // the page's own (0, 0) lies on that device, not at the device's corner.
    const auto dc = reinterpret_cast<HDC>(wParam);
    POINT origin{0, 0};
    LPtoDP(dc, &origin, 1);
    POINT oldOrigin{};
    SetBrushOrgEx(dc, origin.x, origin.y, &oldOrigin);
    RECT client{};
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, background);
    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    return 1;
  }
  return Dialog::OnMessage(message, wParam, lParam);
}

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
  backgroundDue_ = true;
  InvalidateRect(hwnd_, nullptr, TRUE);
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
  const bool built = RenderBackground();
  InvalidateRect(hwnd_, nullptr, TRUE);
  return built;
}

void CCustomDialogEx::ChangeBackground(uint32_t backgroundId) {
  backgroundId_ = backgroundId;
  patternBrush_.Reset();
  backgroundDue_ = true;
  MakeBackgroundAhead(backgroundId_);
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void CCustomDialogEx::MakeBackgroundAhead(uint32_t backgroundId) const {
  if (backgroundId == 0) return;
  const ScreenSize screen = PrimaryScreenSize();
  MakeAhead({{backgroundId, ScaleDesignX(static_cast<int32_t>(designWidth_), screen),
              ScaleDesignY(static_cast<int32_t>(designHeight_), screen)}});
}

bool CCustomDialogEx::RenderBackground() {
  backgroundDue_ = false;
  patternBrush_.Reset();
  if (backgroundId_ == 0) return false;
  const ScreenSize screen = PrimaryScreenSize();
  const int32_t width = ScaleDesignX(static_cast<int32_t>(designWidth_), screen);
  const int32_t height = ScaleDesignY(static_cast<int32_t>(designHeight_), screen);
  const std::shared_ptr<const BitmapImage> picture = RenderedPicture(backgroundId_, width, height);
  if (!picture) return false;
  patternBrush_.Reset(CreatePatternBrush(picture->Handle()));
  return static_cast<bool>(patternBrush_);
}

HBRUSH CCustomDialogEx::PatternBrush() {
  if (backgroundDue_) RenderBackground();
  return patternBrush_.Get();
}

HBRUSH CCustomDialogEx::OnCtlColor(HDC dc, HWND control, UINT message) {
  HBRUSH base = Dialog::OnCtlColor(dc, control, message);
  if (message == WM_CTLCOLORDLG || control == hwnd_) {
    HBRUSH background = PatternBrush();
    return background ? background : base;
  }
  const int id = GetDlgCtrlID(control);
  if (id == 1141) return base;
  // A control of ours that answered for itself (a caption) keeps its answer.
  if (base) return base;
  // A hollow brush under an edit or a list leaves the old text behind when
  // the text changes; these keep an opaque window-coloured background.
  if (IsEditOrList(control, message)) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  SetBkMode(dc, TRANSPARENT);
  const Rect r = ChildRectInParent(control);
  // The page's picture lined up under the control rather than a hollow
  // brush or a copy of what the screen shows there: a control that repaints
  // alone (a slider's thumb that moved, a new text) then covers its old
  // image with the picture, and nothing unpainted shows through where the
  // page clips it.
  if (HBRUSH background = PatternBrush()) {
    SetBrushOrgEx(dc, -r.left, -r.top, nullptr);
    return background;
  }
  return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

}  // namespace corv::ui
