#include "service/store/RestoreDefaults.h"

#include <optional>
#include <string>

#include "service/display/core/ScreenMap.h"
#include "service/store/core/SettingsElementNames.h"
#include "service/store/core/SettingsValueText.h"
#include "service/store/SettingsValues.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

XmlNode FindDevice(XmlFile& file, const DeviceDescription& device) {
  if (!file.HasRoot()) return {};
  return file.FindChild(nullptr, ToWide(DeviceElementName(device.VendorId, device.ProductId)).c_str());
}

}  // namespace

bool ReadDefaultPenInfo(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings) {
  XmlNode element = FindDevice(defaults, device);
  if (!element) return false;
  XmlNode pen = defaults.FindChild(element.Get(), L"PenInfo");
  if (!pen) return false;
  settings.PressureLeft = ReadFloat(defaults, pen.Get(), L"PressureLeft");
  settings.PressureMiddleX = ReadFloat(defaults, pen.Get(), L"PressureMiddleX");
  settings.PressureMiddleY = ReadFloat(defaults, pen.Get(), L"PressureMiddleY");
  settings.PressureRight = ReadFloat(defaults, pen.Get(), L"PressureRight");
  return true;
}

bool ReadDefaultWorkArea(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings) {
  XmlNode element = FindDevice(defaults, device);
  if (!element) return false;
  IXMLDOMNode* d = element.Get();
  // The link carries these in 8 and 16 bits; keep what it can carry.
  settings.WindowsInk = static_cast<uint8_t>(ReadInteger(defaults, d, L"WindowsInk"));
  settings.WorkOrientation = static_cast<uint16_t>(ReadInteger(defaults, d, L"WorkOrientation"));
  settings.MouseRate = BoundMouseRate(static_cast<uint8_t>(ReadInteger(defaults, d, L"MouseRate")));
  settings.TabletWorkMode = static_cast<uint8_t>(ReadInteger(defaults, d, L"TabletWorkMode"));
  if (XmlNode area = defaults.FindChild(d, L"WorkArea")) {
    settings.WorkLeft = static_cast<uint32_t>(ReadInteger(defaults, area.Get(), L"left"));
    settings.WorkTop = static_cast<uint32_t>(ReadInteger(defaults, area.Get(), L"top"));
    settings.WorkRight = static_cast<uint32_t>(ReadInteger(defaults, area.Get(), L"right"));
    settings.WorkBottom = static_cast<uint32_t>(ReadInteger(defaults, area.Get(), L"bottom"));
  }
  UsePenDisplaySurface(device, settings);
  return true;
}

bool ReadDefaultScreenMap(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings) {
  XmlNode element = FindDevice(defaults, device);
  if (!element) return false;
  IXMLDOMNode* d = element.Get();
  settings.m_MonitorId = static_cast<uint32_t>(ReadInteger(defaults, d, L"ScreenId"));
  if (XmlNode map = defaults.FindChild(d, L"ScreenMap")) {
    settings.m_MonitorLeft = static_cast<int32_t>(ReadInteger(defaults, map.Get(), L"left"));
    settings.m_MonitorTop = static_cast<int32_t>(ReadInteger(defaults, map.Get(), L"top"));
    settings.m_MonitorRight = static_cast<int32_t>(ReadInteger(defaults, map.Get(), L"right"));
    settings.m_MonitorBottom = static_cast<int32_t>(ReadInteger(defaults, map.Get(), L"bottom"));
  }
  settings.AntiAliasing = static_cast<uint8_t>(ReadInteger(defaults, d, L"AntiAliasing"));
  return true;
}

bool ReadDefaultCalibration(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings) {
  XmlNode element = FindDevice(defaults, device);
  if (!element) return false;
  XmlNode calibration = defaults.FindChild(element.Get(), L"Calibration");
  if (!calibration) return false;
  settings.bCalibrated = static_cast<int32_t>(ReadInteger(defaults, calibration.Get(), L"bCalibrated"));
  settings.kX = ReadFloat(defaults, calibration.Get(), L"kX");
  settings.kY = ReadFloat(defaults, calibration.Get(), L"kY");
  settings.kcLX = ReadFloat(defaults, calibration.Get(), L"kcLX");
  settings.kcLY = ReadFloat(defaults, calibration.Get(), L"kcLY");
  return true;
}

bool ReadDefaultKeyRecords(XmlFile& defaults, const DeviceDescription& device, KeyCategory category,
                           std::vector<KeyFunction>& records) {
  XmlNode element = FindDevice(defaults, device);
  if (!element) return false;
  XmlNode profile = defaults.FindChild(element.Get(), L"AppID0");
  if (!profile) return false;
  XmlNode list = defaults.FindChild(profile.Get(), W(CategoryElementName(category)));
  if (!list) return false;
  std::vector<KeyFunction> read;
  for (const XmlNode& child : defaults.ChildElements(list.Get(), MaxRecordCount(category))) {
    KeyFunction record;
    record.FunctionCode = static_cast<int32_t>(ReadInteger(defaults, child.Get(), L"ButtonFunction"));
    record.KeyStroke = CutText(ReadText(defaults, child.Get(), L"KeyStroke"), kKeyStrokeUnits - 1);
    if (CategoryHasAppPath(category)) record.AppPath = CutText(ReadText(defaults, child.Get(), L"AppPath"), kAppPathUnits - 1);
    if (category == KeyCategory::Touch) record.TouchName = CutText(FromWide(XmlFile::NodeName(child.Get())), kTouchNameUnits - 1);
    read.push_back(std::move(record));
  }
  records = std::move(read);
  return true;
}

}  // namespace corv
