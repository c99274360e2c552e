#include "settings/pages/mapping/AreaDialogParts.h"

#include <string>

#include "settings/pages/mapping/DesktopLayout.h"
#include "settings/ui/CaptionDrag.h"
#include "settings/ui/GdiObject.h"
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
  updating_ = true;
  const int32_t edges[4] = {r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < 4; ++i) SetDlgItemTextW(dialog, ids_[i], std::to_wstring(edges[i]).c_str());
  updating_ = false;
}

bool AreaEdits::Typed(HWND dialog, int editId, Rect& r, const std::function<int32_t(AreaEdge, int32_t)>& hold) {
  if (updating_) return false;
  int i = 0;
  while (i < 4 && ids_[i] != editId) ++i;
  if (i == 4) return false;
  const auto edge = static_cast<AreaEdge>(i);
  wchar_t text[32]{};
  GetDlgItemTextW(dialog, editId, text, 32);
  const int32_t typed = ParseEdge(Utf16(text));
  const int32_t held = hold(edge, typed);
  EdgeOf(r, edge) = held;
  if (held != typed) {
    updating_ = true;
    SetDlgItemTextW(dialog, editId, std::to_wstring(held).c_str());
    updating_ = false;
  }
  return true;
}

bool DragTracker(HWND dialog, ui::CCustomRectTracker& tracker, Point point) {
  if (!Inside(tracker.rect.Normalized(), point) || tracker.HitTest(point) < 0) return false;
  if (!tracker.Track(dialog, point, true)) {
    InvalidateRect(dialog, nullptr, TRUE);
    return false;
  }
  return true;
}

void DrawTracker(HWND dialog, const ui::CCustomRectTracker& tracker) {
  HDC dc = GetDC(dialog);
  ui::OwnedPen red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
  tracker.Draw(dc, red.Get());
  ReleaseDC(dialog, dc);
}

LRESULT DragSurfaceHitTest(HWND dialog, LPARAM lParam, int areaId) {
  return ui::HitTestDraggingClientArea(dialog, lParam,
                                       [&](POINT p) { return Inside(ChildRect(dialog, areaId), {p.x, p.y}); });
}

}  // namespace corv
