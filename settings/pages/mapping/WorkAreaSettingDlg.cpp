#include "settings/pages/mapping/WorkAreaSettingDlg.h"

#include <windowsx.h>

#include <string>

#include "settings/core/DeviceMirror.h"
#include "settings/pages/mapping/AreaDialogParts.h"
#include "settings/pages/mapping/DesktopLayout.h"
#include "settings/pages/mapping/core/AreaEdges.h"
#include "settings/pages/mapping/core/AreaThumbnail.h"
#include "settings/pages/mapping/core/MappingPictures.h"
#include "settings/res/MappingResourceIds.h"
#include "settings/ui/GdiObject.h"
#include "settings/ui/skin/PngResource.h"
#include "settings/ui/UiText.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

constexpr int kActiveArea = 1135;
constexpr int kPicture = 1207;
constexpr int kCaptureButton = 1158;
constexpr int kStatus = 1159;
constexpr int kLeftEdit = 1170, kTopEdit = 1117, kRightEdit = 1172, kBottomEdit = 1171;
constexpr int kCancel = 1160, kOk = 1161;

const wchar_t* StatusKey(CaptureStatusLine line) {
  switch (line) {
    case CaptureStatusLine::AskFirstCorner: return L"left_top_area";
    case CaptureStatusLine::AskSecondCorner: return L"right_bottom_area";
    case CaptureStatusLine::WrongOrder: return L"error_info";
    default: return nullptr;
  }
}

}  // namespace

CWorkAreaSettingDlg::CWorkAreaSettingDlg(MappingHost& host)
    : Dialog(IDD_WORK_AREA), host_(host), edits_(kLeftEdit, kTopEdit, kRightEdit, kBottomEdit) {
  tracker_.style = solidLine | resizeInside;
  tracker_.handleSize = 6;
}

CWorkAreaSettingDlg::~CWorkAreaSettingDlg() = default;

void CWorkAreaSettingDlg::Setup(uint64_t tabletHandle) {
  tabletHandle_ = tabletHandle;
  picture_.reset();
  DeviceMirror* device = host_.FindDevice(tabletHandle);
  if (!device) return;
  maxX_ = device->CoreInfo.MaxX;
  maxY_ = device->CoreInfo.MaxY;
  vendorId_ = device->Info.VendorId;
  productId_ = device->Info.ProductId;
  leftHanded_ = device->WorkArea.WorkOrientation == 180;
  const wire::WorkAreaRecord& w = device->WorkArea;
  area_ = {static_cast<int32_t>(w.left), static_cast<int32_t>(w.top), static_cast<int32_t>(w.right),
           static_cast<int32_t>(w.bottom)};
  if (const uint32_t id = TabletPictureId(vendorId_, productId_, leftHanded_)) {
    if (ui::LoadPngResource(id, picture_) != ui::kPngLoaded) picture_.reset();
  }
}

Rect CWorkAreaSettingDlg::TabletSpace() const {
  return {0, 0, static_cast<int32_t>(maxX_), static_cast<int32_t>(maxY_)};
}

bool CWorkAreaSettingDlg::OnInitDialog() {
  SetDialogTexts(hwnd_, {{1128, L"workarea", L"toptips"},
                         {1158, L"workarea", L"set_workarea"},
                         {1108, L"workarea", L"top:"},
                         {1107, L"workarea", L"bottom:"},
                         {1112, L"workarea", L"left:"},
                         {1113, L"workarea", L"right:"},
                         {1160, L"main_window", L"cancel"},
                         {1161, L"main_window", L"ok"}});
  tracker_.rect = {};
  edits_.Write(hwnd_, area_);
  PlaceTracker();
  return true;
}

void CWorkAreaSettingDlg::PlaceTracker() {
  if (!hwnd_) return;
  tracker_.rect = AreaToThumbnail(area_, TabletSpace(), ChildRect(hwnd_, kActiveArea));
  InvalidateRect(Item(kPicture), nullptr, FALSE);
}

void CWorkAreaSettingDlg::SetStatus(CaptureStatusLine line) {
  if (!hwnd_ || line == CaptureStatusLine::Unchanged) return;
  const wchar_t* key = StatusKey(line);
  SetDlgItemTextW(hwnd_, kStatus, key ? ui::LoadUiText(L"workarea", key).c_str() : L"");
}

void CWorkAreaSettingDlg::OnCapturePointTaken() {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  if (!device || !capture_.Capturing()) return;
  const WorkAreaCapture::PointStep step = capture_.OnPointTaken();
  SetStatus(step.status);
  if (!step.fetchPoints) return;
  wire::CapturedAreaRecord record{};
  record.TabletHandle = tabletHandle_;
  if (!host_.Link().SendGetCapturedWorkArea(record)) return;
  const std::optional<Rect> area =
      WorkAreaCapture::AreaFromTaps({record.FirstPoint.x, record.FirstPoint.y},
                                    {record.SecondPoint.x, record.SecondPoint.y}, maxX_, maxY_, leftHanded_);
  if (!area) {
    SetStatus(CaptureStatusLine::WrongOrder);
    return;
  }
  area_ = *area;
  edits_.Write(hwnd_, area_);
  PlaceTracker();
}

void CWorkAreaSettingDlg::OnDrag(Point point) {
  if (!DragTracker(hwnd_, kPicture, tracker_, point)) return;
  const Rect space = ChildRect(hwnd_, kActiveArea);
  tracker_.rect = ClampTrackerToThumbnail(tracker_.rect, space, space.bottom);
  area_ = ThumbnailToArea(tracker_.rect, space, TabletSpace());
  edits_.Write(hwnd_, area_);
  InvalidateRect(Item(kPicture), nullptr, FALSE);
}

void CWorkAreaSettingDlg::EndCapture() {
  if (!capture_.End()) return;
  wire::CapturedAreaRecord record{};
  record.TabletHandle = tabletHandle_;
  if (host_.FindDevice(tabletHandle_)) host_.Link().SendGetCapturedWorkArea(record);
}

void CWorkAreaSettingDlg::Finish(INT_PTR result) {
  EndCapture();
  if (result == IDOK) {
    DeviceMirror* device = host_.FindDevice(tabletHandle_);
    // No inverted or empty area reaches the service.
    const std::optional<Rect> usable = UsableTabletArea(area_, maxX_, maxY_);
    if (!device) {
      result = IDCANCEL;
    } else if (!usable) {
      MessageBeep(MB_ICONWARNING);
      return;
    } else {
      device->WorkArea.left = static_cast<uint32_t>(usable->left);
      device->WorkArea.top = static_cast<uint32_t>(usable->top);
      device->WorkArea.right = static_cast<uint32_t>(usable->right);
      device->WorkArea.bottom = static_cast<uint32_t>(usable->bottom);
    }
  }
  EndDialog(result);
}

void CWorkAreaSettingDlg::DrawPicture(const DRAWITEMSTRUCT& item) {
  DrawPictureWithTracker(item, tracker_, [this](HDC dc, const RECT& area) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    if (!picture_) return;
    const Rect bounds = TabletPictureBounds(vendorId_, productId_, FromRECT(area));
    ui::DrawPictureStretched(dc, *picture_, bounds.left, bounds.top, bounds.Width(), bounds.Height(), true);
  });
}

bool CWorkAreaSettingDlg::PreTranslateMessage(MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.wParam == VK_ESCAPE) {
    // Ends a capture in the service and keeps the dialog open.
    SetDlgItemTextW(hwnd_, kStatus, L"");
    wire::CapturedAreaRecord record{};
    record.TabletHandle = tabletHandle_;
    if (host_.FindDevice(tabletHandle_)) host_.Link().SendGetCapturedWorkArea(record);
    return true;
  }
  return message.wParam == VK_RETURN;
}

LRESULT CWorkAreaSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (code == EN_CHANGE) {
        const uint32_t maxX = maxX_, maxY = maxY_;
        if (edits_.Typed(hwnd_, id, area_, [&](AreaEdge e, int32_t v) { return ClampTabletEdge(e, v, maxX, maxY); }))
          PlaceTracker();
        return 0;
      }
      if (code != BN_CLICKED) break;
      if (id == kCaptureButton) {
        if (!host_.FindDevice(tabletHandle_)) return 0;
        SetStatus(capture_.Begin());
        host_.Link().SendBeginWorkAreaCapture(tabletHandle_);
        return 0;
      }
      if (id == kOk || id == IDOK) {
        Finish(IDOK);
        return 0;
      }
      if (id == kCancel || id == IDCANCEL) {
        Finish(IDCANCEL);
        return 0;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID != kPicture) break;
      DrawPicture(item);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      OnDrag({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == hwnd_ && tracker_.SetCursor(hwnd_, LOWORD(lParam))) return TRUE;
      break;
    case WM_NCHITTEST:
      return DragSurfaceHitTest(hwnd_, lParam, kActiveArea);
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

}  // namespace corv
