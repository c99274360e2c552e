/*
 * Drives the picture settings and rotation of a pen display's monitor. SelectPenDisplay comes
 * first: it copies the display mode and adapter name and loads the physical monitors, which the
 * dialog's handlers then reach through the shared control. Opening the dialog reads the monitor's
 * current values into the sliders; from then on each preset click or slider move is sent at once,
 * followed by a pause. The store button writes the settings in the monitor and gives the physical
 * monitors up. Rotation needs only the copied mode, so it works without the dialog being open.
 */
#include "settings/pages/mapping/MonitorSettingDlg.h"

#include <commctrl.h>

#include "settings/display/MonitorTables.h"
#include "settings/core/DeviceMirror.h"
#include "settings/pages/mapping/AreaDialogParts.h"
#include "settings/pages/mapping/core/MonitorPicture.h"
#include "settings/res/MappingResourceIds.h"
#include "settings/ui/CaptionDrag.h"
#include "settings/ui/UiText.h"

namespace corv {

namespace {

constexpr int kFactoryDefaults = 1261;
constexpr int kStore = 1262;
// The preset radio ids must stay contiguous: the command handler tests them as a range and
// CheckRadioButton clears the whole span.
constexpr int kFirstPreset = 1232;
constexpr int kLastPreset = 1237;
constexpr int kSixFiveHundred = 1234;

// Red, green, blue gains, brightness, contrast.
constexpr int kRed = 0, kBlue = 2, kBrightness = 3, kContrast = 4;
// Indexed by slider, so the order must stay red, green, blue.
constexpr uint8_t kGainCodes[3] = {0x16, 0x18, 0x1A};
constexpr uint8_t kStoreSettingsCode = 0xB0;

}  // namespace

// Each row holds the slider id, then the id of its value text. The row order must match kRed to
// kContrast, because those constants index the array.
CMonitorSettingDlg::CMonitorSettingDlg(MappingHost& host, MonitorControl& control)
    : Dialog(IDD_MONITOR_SETTING),
      host_(host),
      control_(control),
      sliders_{{1243, 1230, {}, {}}, {1217, 1231, {}, {}}, {1244, 1238, {}, {}}, {1245, 1239, {}, {}}, {1246, 1240, {}, {}}} {}

// Both early returns come before any assignment, so a failed call keeps the earlier selection.
// True means the display was found, even if no physical monitor could be loaded; the handlers
// check for that themselves.
bool CMonitorSettingDlg::SelectPenDisplay(uint64_t tabletHandle) {
  DeviceMirror* device = host_.FindDevice(tabletHandle);
  if (!device) return false;
  const MonitorTables& tables = host_.Monitors();
  const wire::ScreenMapRecord& map = device->ScreenMap;
  const int i = tables.FindPhysicalMonitor(map.TabletMonitorNumber, RECT{map.left, map.top, map.right, map.bottom});
  // Monitors are numbered from 1, so 0 means no match.
  if (i == 0) return false;
  const MonitorEntry& entry = tables.PhysicalMonitorTable[i];
  mode_ = entry.DisplayMode;
  adapterName_ = entry.AdapterName;
  haveMode_ = true;
  control_.LoadPhysicalMonitors(entry.Rect);
  return true;
}

// Updates mode_ in place, so the next rotation computes its size from the orientation last
// applied.
void CMonitorSettingDlg::ApplyMode(uint32_t orientation) {
  const ModeSize size = RotatedModeSize(mode_.dmPelsWidth, mode_.dmPelsHeight, orientation);
  mode_.dmDisplayOrientation = orientation;
  mode_.dmPelsWidth = size.width;
  mode_.dmPelsHeight = size.height;
  // Only the flagged fields are taken from the mode; the others in mode_ do not take part in the
  // change.
  mode_.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYORIENTATION;
  control_.ChangeDisplayMode(adapterName_, mode_);
}

void CMonitorSettingDlg::RotateDisplay(uint32_t orientation) {
  if (!haveMode_ || orientation > 3) return;
  ApplyMode(orientation);
  control_.Pause(500);
}

bool CMonitorSettingDlg::OnInitDialog() {
  SetDialogTexts(hwnd_, {{1248, L"monitor_setting", L"adjusting"},
                         {1222, L"monitor_setting", L"Options"},
                         {1223, L"monitor_setting", L"param"},
                         {1237, L"monitor_setting", L"custom_param"},
                         {1224, L"monitor_setting", L"red:"},
                         {1225, L"monitor_setting", L"green:"},
                         {1226, L"monitor_setting", L"blue:"},
                         {1227, L"monitor_setting", L"brightness:"},
                         {1228, L"monitor_setting", L"constrast:"},
                         {1262, L"monitor_setting", L"save"},
                         {1261, L"main_window", L"setdefault"}});
  for (int i = kRed; i <= kContrast; ++i) {
    Slider& s = sliders_[i];
    s.control.Attach(hwnd_, s.sliderId);
    // All sliders run from 0 to 100; the monitor's own range is converted separately.
    s.control.SetRange(0, 100);
    // Every move sends, dragging included.
    s.control.onPosChanged = [this, i](int position) { OnSlider(i, position); };
  }
  // Without a physical monitor the dialog still opens, with its texts and sliders but no values
  // read.
  if (!control_.HasPhysicalMonitor()) return true;
  uint32_t temperature = 0;
  // 0 stands for no matching preset or no answer, and then no radio button is checked.
  const int radio = control_.GetColorTemperature(temperature) ? PresetRadioForTemperature(temperature) : 0;
  if (radio != 0) CheckRadioButton(hwnd_, kFirstPreset, kLastPreset, radio);
  EnableGains(GainsEditable(radio));
  ReadGains();
  // A monitor that does not answer leaves the slider where it is.
  if (control_.GetBrightness(sliders_[kBrightness].range)) ShowRange(sliders_[kBrightness]);
  if (control_.GetContrast(sliders_[kContrast].range)) ShowRange(sliders_[kContrast]);
  return true;
}

void CMonitorSettingDlg::ReadGains() {
  for (int i = kRed; i <= kBlue; ++i) {
    if (control_.GetGain(static_cast<uint32_t>(i), sliders_[i].range)) ShowRange(sliders_[i]);
  }
}

// The slider shows a scaled position, while the text shows the value in the monitor's own units.
void CMonitorSettingDlg::ShowRange(Slider& s) {
  s.control.SetPos(
      static_cast<int>(SliderPosition(s.range.minimum, s.range.current, s.range.maximum)));
  ShowValue(s, s.range.current);
}

void CMonitorSettingDlg::ShowValue(const Slider& s, uint32_t value) {
  SetDlgItemTextW(hwnd_, s.textId, std::to_wstring(value).c_str());
}

void CMonitorSettingDlg::EnableGains(bool enabled) {
  for (int i = kRed; i <= kBlue; ++i) EnableWindow(Item(sliders_[i].sliderId), enabled ? TRUE : FALSE);
}

void CMonitorSettingDlg::OnPreset(int radioId) {
  if (!control_.HasPhysicalMonitor()) return;
  control_.SetVcpFeature(0x14, ColourPresetValue(radioId));
  EnableGains(GainsEditable(radioId));
  // The monitor gets time to apply the preset before its gains are read back, since a preset can
  // change them.
  control_.Pause(200);
  ReadGains();
}

void CMonitorSettingDlg::OnSlider(int i, int position) {
  if (!control_.HasPhysicalMonitor()) return;
  Slider& s = sliders_[i];
  // A range that was never read is still 0 to 0, so the position itself is sent: position 40 sends
  // 40. With a real range the position is scaled into it.
  const bool ranged = s.range.maximum > s.range.minimum;
  const auto pos = static_cast<uint32_t>(position);
  const uint32_t value = ranged ? SliderValue(s.range.minimum, pos, s.range.maximum) : pos;
  if (i <= kBlue) control_.SetVcpFeature(kGainCodes[i], value);
  if (i == kBrightness) control_.SetBrightness(value);
  if (i == kContrast) control_.SetContrast(value);
  ShowValue(s, value);
  control_.Pause(100);
}

void CMonitorSettingDlg::OnFactoryDefaults() {
  if (!control_.HasPhysicalMonitor()) return;
  control_.RestoreFactoryDefaults();
  control_.Pause(100);
  // The display returns to orientation 0 only if a display was selected earlier, as otherwise
  // there is no mode to apply.
  if (haveMode_) {
    ApplyMode(0);
    control_.Pause(50);
  }
  CheckRadioButton(hwnd_, kFirstPreset, kLastPreset, kSixFiveHundred);
  EnableGains(false);
  for (int i = kRed; i <= kContrast; ++i) {
    Slider& s = sliders_[i];
    s.control.SetPos(50);
    const bool ranged = s.range.maximum > s.range.minimum;
    // The middle position is scaled as in OnSlider; without a known range the value is 50.
    const uint32_t value = ranged ? SliderValue(s.range.minimum, 50, s.range.maximum) : 50;
    ShowValue(s, value);
    if (i <= kBlue) control_.SetVcpFeature(kGainCodes[i], value);
  }
}

void CMonitorSettingDlg::OnStore() {
  if (control_.HasPhysicalMonitor()) {
    control_.SetVcpFeature(kStoreSettingsCode, 1);
    control_.Pause(300);
  }
  // Once released, HasPhysicalMonitor is false, so the handlers do nothing until SelectPenDisplay
  // loads monitors again.
  control_.ReleasePhysicalMonitors();
  EndDialog(IDOK);
}

LRESULT CMonitorSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Slider moves do not pass through here; they arrive by the onPosChanged callbacks set in
      // OnInitDialog.
      if (HIWORD(wParam) != BN_CLICKED) break;
      if (id >= kFirstPreset && id <= kLastPreset) {
        OnPreset(id);
        return 0;
      }
      if (id == kFactoryDefaults) {
        OnFactoryDefaults();
        return 0;
      }
      if (id == kStore) {
        OnStore();
        return 0;
      }
      // Cancelling undoes nothing, because changes were already sent as they were made.
      if (id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return 0;
      }
      break;
    }
    case WM_NCHITTEST:
      // No title bar: any free point of the surface drags the dialog.
      return ui::HitTestDraggingClientArea(hwnd_, lParam);
    default:
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}

}  // namespace corv
