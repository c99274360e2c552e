/*
 * Edits the used rectangle of a tablet in the tablet's own units. Setup has to run first, since it
 * copies the limits, ids, orientation and current area from the mirror. A capture is a dialogue
 * with the service: the button starts it, OnCapturePointTaken follows its progress, and once the
 * points are ready they are fetched and turned into area_. Finish ends a running capture and, on
 * OK, writes the area to the mirror. The device is looked up by handle whenever it is needed,
 * because it can disappear while the dialog is open.
 */
#include "settings/pages/mapping/WorkAreaSettingDlg.h"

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

// Names the text for a status line; null means that SetStatus empties the line.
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
    : CAreaSettingDlg(IDD_WORK_AREA, {kActiveArea, kPicture, kLeftEdit, kTopEdit, kRightEdit, kBottomEdit}),
      host_(host) {}

CWorkAreaSettingDlg::~CWorkAreaSettingDlg() = default;

void CWorkAreaSettingDlg::Setup(uint64_t tabletHandle) {
  tabletHandle_ = tabletHandle;
  // Dropped before the lookup, so the picture of a tablet set up earlier is not shown for this
  // one.
  picture_.reset();
  DeviceMirror* device = host_.FindDevice(tabletHandle);
  if (!device) return;
  maxX_ = device->CoreInfo.MaxX;
  maxY_ = device->CoreInfo.MaxY;
  vendorId_ = device->Info.VendorId;
  productId_ = device->Info.ProductId;
  // Read before the picture is chosen, because the left-handed picture may differ; the conversion
  // of captured taps uses it as well.
  leftHanded_ = device->WorkArea.WorkOrientation == 180;
  const wire::WorkAreaRecord& w = device->WorkArea;
  // The record's edges are unsigned while area_ is signed, hence the casts here and back again in
  // Finish.
  area_ = {static_cast<int32_t>(w.left), static_cast<int32_t>(w.top), static_cast<int32_t>(w.right),
           static_cast<int32_t>(w.bottom)};
  // An id of 0 means there is no picture for this model. A failed load also leaves picture_ empty,
  // and DrawPicture then shows the plain background.
  if (const uint32_t id = TabletPictureId(vendorId_, productId_, leftHanded_)) {
    if (ui::LoadPngResource(id, picture_) != ui::kPngLoaded) picture_.reset();
  }
}

Rect CWorkAreaSettingDlg::Space() const {
  return {0, 0, static_cast<int32_t>(maxX_), static_cast<int32_t>(maxY_)};
}

int32_t CWorkAreaSettingDlg::HoldEdge(AreaEdge edge, int32_t value) const {
  return ClampTabletEdge(edge, value, maxX_, maxY_);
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
  ShowArea();
  return true;
}

void CWorkAreaSettingDlg::SetStatus(CaptureStatusLine line) {
  // Unchanged keeps the line that is shown now, unlike a line without a key, which clears it.
  if (!hwnd_ || line == CaptureStatusLine::Unchanged) return;
  const wchar_t* key = StatusKey(line);
  // The loaded text is a temporary that lives until the end of this statement, so its pointer is
  // valid for the call.
  SetDlgItemTextW(hwnd_, kStatus, key ? ui::LoadUiText(L"workarea", key).c_str() : L"");
}

// Advances the capture by one point and updates the status. When capture_ asks for the points,
// both taps are fetched from the service and replace the edited area. If the fetch fails or the
// taps do not form an area, area_ keeps its former value.
void CWorkAreaSettingDlg::OnCapturePointTaken() {
  DeviceMirror* device = host_.FindDevice(tabletHandle_);
  if (!device || !capture_.Capturing()) return;
  const WorkAreaCapture::PointStep step = capture_.OnPointTaken();
  SetStatus(step.status);
  if (!step.fetchPoints) return;
  wire::CapturedAreaRecord record{};
  record.TabletHandle = tabletHandle_;
  // The record goes out with only the handle set and comes back holding the two points read below.
  if (!host_.Link().SendGetCapturedWorkArea(record)) return;
  // The raw points are turned into an area with the tablet's limits and orientation, since a
  // tablet used at 180 degrees has its corners the other way round.
  const std::optional<Rect> area =
      WorkAreaCapture::AreaFromTaps({record.FirstPoint.x, record.FirstPoint.y},
                                    {record.SecondPoint.x, record.SecondPoint.y}, maxX_, maxY_, leftHanded_);
  if (!area) {
    SetStatus(CaptureStatusLine::WrongOrder);
    return;
  }
  area_ = *area;
  ShowArea();
}

// Ends the capture on both sides. The returned points are ignored; the request is made because it
// also ends the capture in the service. When no capture is running nothing is sent.
void CWorkAreaSettingDlg::EndCapture() {
  if (!capture_.End()) return;
  wire::CapturedAreaRecord record{};
  record.TabletHandle = tabletHandle_;
  if (host_.FindDevice(tabletHandle_)) host_.Link().SendGetCapturedWorkArea(record);
}

void CWorkAreaSettingDlg::Finish(INT_PTR result) {
  // Comes first for OK and Cancel alike, so the service is not left capturing for a closed dialog.
  EndCapture();
  if (result == IDOK) {
    DeviceMirror* device = host_.FindDevice(tabletHandle_);
    // No inverted or empty area reaches the service.
    const std::optional<Rect> usable = UsableTabletArea(area_, maxX_, maxY_);
    // With the tablet gone there is nothing to write to, so OK turns into Cancel, whatever the
    // area is.
    if (!device) {
      result = IDCANCEL;
    } else if (!usable) {
      MessageBeep(MB_ICONWARNING);
      // The dialog stays open for a correction, though a capture that was running has already
      // ended.
      return;
    } else {
      // Only the mirror is written here; the caller learns from IDOK that the area has changed.
      device->WorkArea.left = static_cast<uint32_t>(usable->left);
      device->WorkArea.top = static_cast<uint32_t>(usable->top);
      device->WorkArea.right = static_cast<uint32_t>(usable->right);
      device->WorkArea.bottom = static_cast<uint32_t>(usable->bottom);
    }
  }
  EndDialog(result);
}

void CWorkAreaSettingDlg::DrawPicture(HDC dc, const RECT& area) {
  // The background is filled first, because the picture may be missing or may not cover the whole
  // area.
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  if (!picture_) return;
  const Rect bounds = TabletPictureBounds(vendorId_, productId_, FromRECT(area));
  ui::DrawPictureStretched(dc, *picture_, bounds.left, bounds.top, bounds.Width(), bounds.Height(), true);
}

bool CWorkAreaSettingDlg::PreTranslateMessage(MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.wParam == VK_ESCAPE) {
    // Ends a capture in the service and keeps the dialog open.
    SetDlgItemTextW(hwnd_, kStatus, L"");
    wire::CapturedAreaRecord record{};
    record.TabletHandle = tabletHandle_;
    if (host_.FindDevice(tabletHandle_)) host_.Link().SendGetCapturedWorkArea(record);
    // Reported as handled, so Escape does not also arrive as IDCANCEL and close the dialog.
    return true;
  }
  return message.wParam == VK_RETURN;
}

LRESULT CWorkAreaSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Enter and Escape commands also carry code 0, which equals BN_CLICKED, so IDOK and IDCANCEL
      // get through; notifications from the edits go to the base class.
      if (HIWORD(wParam) != BN_CLICKED) break;
      if (id == kCaptureButton) {
        if (!host_.FindDevice(tabletHandle_)) return 0;
        // The local state starts before the service is told, so a point reported right away
        // already finds a capture running.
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
    default:
      break;
  }
  return CAreaSettingDlg::OnMessage(message, wParam, lParam);
}

}  // namespace corv
