/*
 * Carries the work of the area dialogs that does not depend on which space they show: reading and
 * writing the four edge edits, dragging the tracker, and painting it over a picture. The tracker
 * lives in dialog coordinates, and only the painting converts it to those of the picture control.
 * AreaEdits keeps a flag that tells its own writes from the user's typing.
 */
#include "settings/pages/mapping/AreaDialogParts.h"

#include <algorithm>
#include <string>

#include "settings/pages/mapping/DesktopLayout.h"
#include "settings/ui/CaptionDrag.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/Screen.h"
#include "settings/ui/UiText.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

bool Inside(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

void SetDialogTexts(HWND dialog, std::initializer_list<PageText> texts) {
  for (const PageText& t : texts) SetDlgItemTextW(dialog, t.controlId, ui::LoadUiText(t.section, t.key).c_str());
}

void AreaEdits::Write(HWND dialog, const Rect& r) {
  if (!dialog) return;
  // SetDlgItemTextW makes an edit send EN_CHANGE before the call returns, so the flag is still set
  // when Typed is reached. Without it, each edge written here would come back as if the user had
  // typed it.
  updating_ = true;
  const int32_t edges[4] = {r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < 4; ++i) SetDlgItemTextW(dialog, ids_[i], std::to_wstring(edges[i]).c_str());
  updating_ = false;
}

bool AreaEdits::Typed(HWND dialog, int editId, Rect& r, const std::function<int32_t(AreaEdge, int32_t)>& hold) {
  if (updating_) return false;
  // The position in ids_ doubles as the AreaEdge value, so both must keep the order left, top,
  // right, bottom.
  int i = 0;
  while (i < 4 && ids_[i] != editId) ++i;
  if (i == 4) return false;
  const auto edge = static_cast<AreaEdge>(i);
  wchar_t text[32]{};
  GetDlgItemTextW(dialog, editId, text, 32);
  const int32_t typed = ParseEdge(Utf16(text));
  const int32_t held = hold(edge, typed);
  EdgeOf(r, edge) = held;
  // Only a number that was held is written back: 2500 held to 1920 replaces the text, while an
  // accepted number leaves the edit and its caret alone.
  if (held != typed) {
    updating_ = true;
    SetDlgItemTextW(dialog, editId, std::to_wstring(held).c_str());
    updating_ = false;
  }
  return true;
}

bool DragTracker(HWND dialog, int pictureId, ui::CCustomRectTracker& tracker, Point point) {
  // The press must lie inside the rectangle as well as pass HitTest, so one that HitTest accepts
  // outside the edges starts no drag.
  if (!Inside(tracker.rect.Normalized(), point) || tracker.HitTest(point) < 0) return false;
  const bool moved = tracker.Track(dialog, point, true);
  InvalidateRect(GetDlgItem(dialog, pictureId), nullptr, FALSE);
  return moved;
}

void DrawPictureWithTracker(const DRAWITEMSTRUCT& item, const ui::CCustomRectTracker& tracker,
                            const std::function<void(HDC dc, const RECT& area)>& drawPicture) {
  const RECT& r = item.rcItem;
  const int32_t width = r.right - r.left;
  const int32_t height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return;
  ui::MemoryDC memory(item.hDC);
  ui::OwnedBitmap canvas(CreateCompatibleBitmap(item.hDC, width, height));
  if (!memory || !canvas) return;
  ui::SelectedObject selected(memory.Get(), canvas.Get());
  drawPicture(memory.Get(), RECT{0, 0, width, height});

  const Rect place = ui::ChildRectInParent(item.hwndItem);
  const Rect t = tracker.rect.Normalized();
  // A copy is moved into the control's coordinates, which leaves the dialog's own tracker where it
  // is.
  ui::CCustomRectTracker shown = tracker;
  // One pixel stays free on each side for the frame: in a control 200 wide at x = 50, a tracker
  // from 50 to 250 is drawn from 1 to 199.
  shown.rect = {std::max(t.left - place.left, 1), std::max(t.top - place.top, 1),
                std::min(t.right - place.left, width - 1), std::min(t.bottom - place.top, height - 1)};
  ui::OwnedPen red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
  shown.Draw(memory.Get(), red.Get());
  BitBlt(item.hDC, r.left, r.top, width, height, memory.Get(), 0, 0, SRCCOPY);
}

LRESULT DragSurfaceHitTest(HWND dialog, LPARAM lParam, int areaId) {
  return ui::HitTestDraggingClientArea(dialog, lParam,
                                       [&](POINT p) { return Inside(ChildRect(dialog, areaId), {p.x, p.y}); });
}

}  // namespace corv
