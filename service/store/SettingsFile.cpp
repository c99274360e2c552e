#include "service/store/SettingsFile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "service/store/core/SettingsElementNames.h"
#include "service/store/core/SettingsValueText.h"
#include "service/store/SettingsValues.h"
#include "shared/core/XmlName.h"
#include "shared/win/WideText.h"

namespace corv {

namespace {

constexpr KeyCategory kCategories[] = {KeyCategory::PenButton, KeyCategory::Hotkey, KeyCategory::Softkey,
                                       KeyCategory::Dial, KeyCategory::Touch};

// Every record element of a category is visited on a save (to find surplus
// ones); a file cannot hold more than this many without being refused.
constexpr size_t kAllElements = static_cast<size_t>(-1);

// Never nullptr: a missing parent would make the lookups fall back to the
// document element.
XmlNode FindOrCreate(XmlFile& file, IXMLDOMNode* parent, const std::wstring& name) {
  XmlNode node = file.FindChild(parent, name.c_str());
  if (!node) node = file.CreateChild(parent, name.c_str());
  if (!node) throw ComError(E_POINTER);
  return node;
}

KeyFunction ReadRecord(XmlFile& file, IXMLDOMNode* element, KeyCategory category) {
  KeyFunction record;
  record.FunctionCode = static_cast<int32_t>(ReadInteger(file, element, L"ButtonFunction"));
  if (CategoryHasAppPath(category)) record.AppPath = CutText(ReadText(file, element, L"AppPath"), kMaxStoredTextUnits);
  record.KeyStroke = CutText(ReadText(file, element, L"KeyStroke"), kMaxStoredTextUnits);
  if (category == KeyCategory::Touch) record.TouchName = FromWide(XmlFile::NodeName(element));
  return record;
}

ApplicationProfile ReadProfile(XmlFile& file, IXMLDOMNode* device, IXMLDOMNode* appList, size_t index) {
  ApplicationProfile profile;
  std::wstring name = ToWide(ProfileElementName(index));
  if (XmlNode entry = file.FindChild(appList, name.c_str())) {
    profile.ApplicationName = CutText(ReadText(file, entry.Get(), L"ApplicationName"), kApplicationNameUnits);
    profile.ApplicationPath = CutText(ReadText(file, entry.Get(), L"ApplicationPath"), kApplicationPathUnits);
  }
  XmlNode keys = file.FindChild(device, name.c_str());
  if (!keys) return profile;  // no key element: empty lists
  for (KeyCategory category : kCategories) {
    XmlNode list = file.FindChild(keys.Get(), W(CategoryElementName(category)));
    if (!list) continue;
    for (const XmlNode& element : file.ChildElements(list.Get(), MaxRecordCount(category))) {
      profile.List(category).push_back(ReadRecord(file, element.Get(), category));
    }
  }
  return profile;
}

// The element name a touch record is written under: its own name when that
// can be an element name.
std::wstring TouchElementName(const KeyFunction& record, size_t index) {
  if (IsValidXmlElementName(record.TouchName)) return ToWide(record.TouchName);
  return ToWide(RecordElementName(KeyCategory::Touch, index));
}

void WriteRecords(XmlFile& file, IXMLDOMNode* list, KeyCategory category, const std::vector<KeyFunction>& records) {
  std::vector<XmlNode> elements = file.ChildElements(list, kAllElements);
  const size_t count = std::min(records.size(), MaxRecordCount(category));
  for (size_t k = 0; k < count; ++k) {
    const KeyFunction& record = records[k];
    XmlNode element;
    if (category == KeyCategory::Touch) {
      std::wstring name = TouchElementName(record, k);
      if (!IsValidXmlElementName(record.TouchName)) {
        std::printf("touch key name of record %u is no element name; stored as %ls\n", static_cast<unsigned>(k),
                    name.c_str());
      }
      if (k < elements.size()) {
        element = elements[k];
        // A renamed touch key (a restore gives it the factory name) needs an
        // element of the new name at the same position.
        if (XmlFile::NodeName(element.Get()) != name) element = file.ReplaceWithNewElement(list, element.Get(), name.c_str());
      } else {
        element = file.CreateChild(list, name.c_str());
      }
    } else {
      element = k < elements.size() ? elements[k]
                                    : file.CreateChild(list, ToWide(RecordElementName(category, k)).c_str());
    }
    if (!element) throw ComError(E_POINTER);
    WriteInteger(file, element.Get(), L"ButtonFunction", record.FunctionCode);
    if (CategoryHasAppPath(category)) WriteText(file, element.Get(), L"AppPath", record.AppPath);
    WriteText(file, element.Get(), L"KeyStroke", record.KeyStroke);
  }
  // Records that are gone must not come back at the next load.
  for (size_t k = count; k < elements.size(); ++k) file.RemoveChild(list, elements[k].Get());
}

}  // namespace

bool ReadTabletSettings(XmlFile& file, uint16_t vendorId, uint16_t productId, StoredTabletSettings& stored) {
  if (!file.HasRoot()) return false;
  XmlNode device = file.FindChild(nullptr, ToWide(DeviceElementName(vendorId, productId)).c_str());
  if (!device) return false;
  IXMLDOMNode* d = device.Get();
  StoredTabletSettings read = stored;
  TabletSettings& s = read.Settings;
  s.WindowsInk = static_cast<int32_t>(ReadInteger(file, d, L"WindowsInk"));
  s.m_MonitorId = static_cast<uint32_t>(ReadInteger(file, d, L"ScreenId"));
  read.TabletMonitorNumber = static_cast<uint32_t>(ReadInteger(file, d, L"TabletMonitorNumber"));
  s.WorkOrientation = static_cast<uint16_t>(ReadInteger(file, d, L"WorkOrientation"));
  s.TabletWorkMode = static_cast<int32_t>(ReadInteger(file, d, L"TabletWorkMode"));
  s.MouseRate = BoundMouseRate(static_cast<uint8_t>(ReadInteger(file, d, L"MouseRate")));
  s.AntiAliasing = static_cast<int32_t>(ReadInteger(file, d, L"AntiAliasing"));
  if (XmlNode pen = file.FindChild(d, L"PenInfo")) {
    s.PressureLeft = ReadFloat(file, pen.Get(), L"PressureLeft");
    s.PressureMiddleX = ReadFloat(file, pen.Get(), L"PressureMiddleX");
    s.PressureMiddleY = ReadFloat(file, pen.Get(), L"PressureMiddleY");
    s.PressureRight = ReadFloat(file, pen.Get(), L"PressureRight");
  }
  if (XmlNode map = file.FindChild(d, L"ScreenMap")) {
    s.m_MonitorLeft = static_cast<int32_t>(ReadInteger(file, map.Get(), L"left"));
    s.m_MonitorTop = static_cast<int32_t>(ReadInteger(file, map.Get(), L"top"));
    s.m_MonitorRight = static_cast<int32_t>(ReadInteger(file, map.Get(), L"right"));
    s.m_MonitorBottom = static_cast<int32_t>(ReadInteger(file, map.Get(), L"bottom"));
  }
  if (XmlNode area = file.FindChild(d, L"WorkArea")) {
    s.WorkLeft = static_cast<uint32_t>(ReadInteger(file, area.Get(), L"left"));
    s.WorkTop = static_cast<uint32_t>(ReadInteger(file, area.Get(), L"top"));
    s.WorkRight = static_cast<uint32_t>(ReadInteger(file, area.Get(), L"right"));
    s.WorkBottom = static_cast<uint32_t>(ReadInteger(file, area.Get(), L"bottom"));
  }
  if (XmlNode calibration = file.FindChild(d, L"Calibration")) {
    s.bCalibrated = static_cast<int32_t>(ReadInteger(file, calibration.Get(), L"bCalibrated"));
    s.kX = ReadFloat(file, calibration.Get(), L"kX");
    s.kY = ReadFloat(file, calibration.Get(), L"kY");
    s.kcLX = ReadFloat(file, calibration.Get(), L"kcLX");
    s.kcLY = ReadFloat(file, calibration.Get(), L"kcLY");
  }
  if (XmlNode appList = file.FindChild(d, L"AppList")) {
    size_t children = file.ChildElements(appList.Get(), kMaxStoredProfiles + 1).size();
    size_t count = StoredProfileCount(ReadInteger(file, appList.Get(), L"CurrentUseCount"), children);
    ProfileList profiles;
    for (size_t i = 0; i < count; ++i) profiles.push_back(ReadProfile(file, d, appList.Get(), i));
    read.Profiles = std::move(profiles);
  }
  stored = std::move(read);
  return true;
}

void WriteTabletSettings(XmlFile& file, uint16_t vendorId, uint16_t productId, const TabletSettings& s,
                         uint32_t tabletMonitorNumber, const ProfileList& profiles) {
  if (!file.HasRoot()) throw ComError(E_POINTER);
  XmlNode device = FindOrCreate(file, nullptr, ToWide(DeviceElementName(vendorId, productId)));
  IXMLDOMNode* d = device.Get();
  // "%d" of each field's value: narrow unsigned fields as their unsigned
  // value, 32-bit ones as signed.
  WriteInteger(file, d, L"WindowsInk", s.WindowsInk);
  WriteInteger(file, d, L"ScreenId", static_cast<int32_t>(s.m_MonitorId));
  WriteInteger(file, d, L"TabletMonitorNumber", static_cast<int32_t>(tabletMonitorNumber));
  WriteInteger(file, d, L"WorkOrientation", s.WorkOrientation);
  WriteInteger(file, d, L"TabletWorkMode", s.TabletWorkMode);
  WriteInteger(file, d, L"MouseRate", s.MouseRate);
  WriteInteger(file, d, L"AntiAliasing", s.AntiAliasing);

  XmlNode pen = FindOrCreate(file, d, L"PenInfo");
  WriteFloat(file, pen.Get(), L"PressureLeft", s.PressureLeft);
  WriteFloat(file, pen.Get(), L"PressureMiddleX", s.PressureMiddleX);
  WriteFloat(file, pen.Get(), L"PressureMiddleY", s.PressureMiddleY);
  WriteFloat(file, pen.Get(), L"PressureRight", s.PressureRight);

  XmlNode map = FindOrCreate(file, d, L"ScreenMap");
  WriteInteger(file, map.Get(), L"left", s.m_MonitorLeft);
  WriteInteger(file, map.Get(), L"top", s.m_MonitorTop);
  WriteInteger(file, map.Get(), L"right", s.m_MonitorRight);
  WriteInteger(file, map.Get(), L"bottom", s.m_MonitorBottom);

  XmlNode area = FindOrCreate(file, d, L"WorkArea");
  WriteInteger(file, area.Get(), L"left", static_cast<int32_t>(s.WorkLeft));
  WriteInteger(file, area.Get(), L"top", static_cast<int32_t>(s.WorkTop));
  WriteInteger(file, area.Get(), L"right", static_cast<int32_t>(s.WorkRight));
  WriteInteger(file, area.Get(), L"bottom", static_cast<int32_t>(s.WorkBottom));

  // A calibration the user made must survive even where the element did not
  // exist before (a model first seen by this user).
  XmlNode calibration = file.FindChild(d, L"Calibration");
  if (!calibration && s.bCalibrated != 0) calibration = FindOrCreate(file, d, L"Calibration");
  if (calibration) {
    WriteInteger(file, calibration.Get(), L"bCalibrated", s.bCalibrated);
    WriteFloat(file, calibration.Get(), L"kX", s.kX);
    WriteFloat(file, calibration.Get(), L"kY", s.kY);
    WriteFloat(file, calibration.Get(), L"kcLX", s.kcLX);
    WriteFloat(file, calibration.Get(), L"kcLY", s.kcLY);
  }

  const size_t count = std::min(profiles.size(), kMaxStoredProfiles);
  XmlNode appList = FindOrCreate(file, d, L"AppList");
  WriteInteger(file, appList.Get(), L"CurrentUseCount", static_cast<int64_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const ApplicationProfile& profile = profiles[i];
    std::wstring name = ToWide(ProfileElementName(i));
    XmlNode entry = FindOrCreate(file, appList.Get(), name);
    WriteText(file, entry.Get(), L"ApplicationName", CutText(profile.ApplicationName, kApplicationNameUnits));
    WriteText(file, entry.Get(), L"ApplicationPath", CutText(profile.ApplicationPath, kApplicationPathUnits));
    XmlNode keys = FindOrCreate(file, d, name);
    for (KeyCategory category : kCategories) {
      XmlNode list = FindOrCreate(file, keys.Get(), W(CategoryElementName(category)));
      WriteRecords(file, list.Get(), category, profile.List(category));
    }
  }
}

}  // namespace corv
