/*
 * Turns two clicks on a translucent window into one screen rectangle. Begin shows the window; on
 * the show message it is stretched over the desktop window's rectangle and the cursor is confined.
 * The first click is stored, and the second hides the window and passes the rectangle to
 * onCaptured. haveFirst_ decides what a click means and which cursor is drawn, while cursorHeld_
 * records that a cursor clip set here is in force.
 */
#include "settings/pages/mapping/ScreenAreaCaptureDlg.h"

#include <windowsx.h>

#include "settings/res/MappingResourceIds.h"

namespace corv {

namespace {

// The overlay's opacity out of 255.
constexpr BYTE kOverlayAlpha = 40;
// The cursor stays this far from the right and bottom edges, so the second
// corner's cursor stays wholly visible.
constexpr LONG kCursorMargin = 30;
// The second corner's cursor draws its corner this far right of and below
// its hot spot.
constexpr LONG kSecondCornerOffset = 31;

}  // namespace

CScreenAreaCaptureDlg::CScreenAreaCaptureDlg()
    : Dialog(IDD_SCREEN_CAPTURE), black_(CreateSolidBrush(RGB(0, 0, 0))) {
  firstCorner_ = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_FIRST_CORNER_CURSOR));
  secondCorner_ = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_SECOND_CORNER_CURSOR));
}

CScreenAreaCaptureDlg::~CScreenAreaCaptureDlg() {
  // The clip belongs to the whole system, not to the window, so it is lifted explicitly before the
  // window goes.
  ReleaseCursor();
  if (hwnd_) DestroyWindow(hwnd_);
}

bool CScreenAreaCaptureDlg::OnInitDialog() {
  // The layered style has to be in place first, because SetLayeredWindowAttributes fails on a
  // window without it. An alpha of 40 out of 255 is about 16 percent, so the desktop stays
  // readable underneath.
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) | WS_EX_LAYERED);
  SetLayeredWindowAttributes(hwnd_, 0, kOverlayAlpha, LWA_ALPHA);
  return true;
}

void CScreenAreaCaptureDlg::Begin(const Rect* monitor) {
  // The window is made on first use and kept, since Finish only hides it.
  if (!hwnd_ && !CreateModeless(nullptr)) return;
  haveFirst_ = false;
  if (monitor) {
    SetWindowPos(hwnd_, HWND_TOPMOST, monitor->left, monitor->top, monitor->Width(), monitor->Height(),
                 SWP_SHOWWINDOW);
  }
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
}

void CScreenAreaCaptureDlg::HoldCursor() {
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  MoveWindow(hwnd_, desktop.left, desktop.top, desktop.right - desktop.left, desktop.bottom - desktop.top, TRUE);
  // On a 1920 by 1080 desktop the clip ends at 1890 and 1050, both exclusive, so the cursor stops
  // at 1889, 1049. Adding the 31 pixel offset in Click gives 1920, 1080, so the area can still
  // reach the desktop's edge.
  RECT hold{desktop.left, desktop.top, desktop.right - kCursorMargin, desktop.bottom - kCursorMargin};
  cursorHeld_ = ClipCursor(&hold) != FALSE;
}

void CScreenAreaCaptureDlg::ReleaseCursor() {
  // Several events can ask for the release in turn; the flag makes the later calls do nothing, so
  // they do not lift a clip that someone else has set since.
  if (!cursorHeld_) return;
  ClipCursor(nullptr);
  cursorHeld_ = false;
}

void CScreenAreaCaptureDlg::Click(POINT p) {
  if (!haveFirst_) {
    first_ = p;
    haveFirst_ = true;
    // Windows asks for a cursor only when the mouse moves, so the new shape is set at once.
    SetCursor(secondCorner_);
    return;
  }
  if (!(p.x > first_.x && p.y > first_.y)) return;  // wait for a corner right of and below the first
  const Rect captured{first_.x, first_.y, p.x + kSecondCornerOffset, p.y + kSecondCornerOffset};
  // The overlay is hidden and the cursor freed before the callback runs; captured is a local copy,
  // so the reset does not affect it.
  Finish();
  if (onCaptured) onCaptured(captured);
}

void CScreenAreaCaptureDlg::Finish() {
  haveFirst_ = false;
  ReleaseCursor();
  ShowWindow(hwnd_, SW_HIDE);
}

bool CScreenAreaCaptureDlg::PreTranslateMessage(MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.wParam == VK_ESCAPE) {
    Finish();
    return true;
  }
  // Enter is reported as handled, so it does not press a default button.
  return message.wParam == VK_RETURN;
}

HBRUSH CScreenAreaCaptureDlg::OnCtlColor(HDC, HWND, UINT) { return black_.Get(); }

LRESULT CScreenAreaCaptureDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      if (wParam) {
        HoldCursor();
      } else {
        ReleaseCursor();
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) ReleaseCursor();
      break;
    case WM_DESTROY:
      ReleaseCursor();
      break;
    case WM_SETCURSOR:
      SetCursor(haveFirst_ ? secondCorner_ : firstCorner_);
      return TRUE;
    case WM_LBUTTONDOWN: {
      // The signed macros keep negative coordinates intact, and the point is converted because
      // Click works in screen coordinates.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd_, &p);
      Click(p);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        Finish();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

}  // namespace corv
