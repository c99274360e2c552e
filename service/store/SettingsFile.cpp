/*
 * Moves one tablet model's settings between a settings document and the structures in memory.
 * Reading finds the model's element under the document element, takes the scalar leaves group by
 * group and then the profiles; writing walks the same shape and creates what is missing. A profile
 * is spread over two elements of the same name: one inside AppList with the application's name and
 * path, one directly under the model's element with the key categories. Both directions run over
 * the same group and category tables, so an entry added there is read and written alike.
 */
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

// The groups of a model's element, in the order a save writes them.
constexpr SettingsGroup kGroups[] = {SettingsGroup::PenInfo, SettingsGroup::ScreenMap, SettingsGroup::WorkArea,
                                     SettingsGroup::Calibration};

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
  // A touch record carries its element's name, because TouchElementName writes it back under that
  // name.
  if (category == KeyCategory::Touch) record.TouchName = FromWide(XmlFile::NodeName(element));
  return record;
}

// Gathers profile `index` from its two elements, for index 0 "AppID0" in AppList and "AppID0"
// under the model's element. Either may be missing: without the first the name and path stay empty
// but the keys are still read.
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
    XmlNode list = file.FindChild(keys.Get(), Wide(CategoryElementName(category)));
    // A category without an element leaves its list empty; the other categories are still read.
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
  // A record stored under this fallback comes back with the generated name as its TouchName, since
  // ReadRecord takes the name from the element.
  return ToWide(RecordElementName(KeyCategory::Touch, index));
}

// Matches records to child elements by position. With 3 records and 5 elements, elements 0 to 2
// are rewritten and 3 and 4 removed; with 5 records and 3 elements, two elements are added at the
// end.
void WriteRecords(XmlFile& file, IXMLDOMNode* list, KeyCategory category, const std::vector<KeyFunction>& records) {
  std::vector<XmlNode> elements = file.ChildElements(list, kAllElements);
  // Records above the category's maximum are not written, and elements from `count` on are removed
  // below, so a save leaves at most as many elements as ReadProfile asks for.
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
      // Outside the touch category the name of an existing element does not matter and is kept;
      // only a new element gets a generated name.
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
  // All reading goes into a copy that is moved to `stored` at the very end. A ComError thrown
  // halfway therefore leaves the caller's values untouched instead of half replaced.
  StoredTabletSettings read = stored;
  SettingsLeafValues values{read.Settings, read.TabletMonitorNumber};
  // The Device group has no element of its own: its leaves are direct children of the model's
  // element, which is why it is handled apart from kGroups.
  ReadLeaves(file, d, SettingsGroup::Device, std::nullopt, values);
  for (SettingsGroup group : kGroups) {
    if (XmlNode element = file.FindChild(d, Wide(SettingsGroupName(group)))) {
      ReadLeaves(file, element.Get(), group, std::nullopt, values);
    }
  }
  read.Settings = values.Settings;
  read.TabletMonitorNumber = values.TabletMonitorNumber;
  if (XmlNode appList = file.FindChild(d, L"AppList")) {
    size_t children = file.ChildElements(appList.Get(), kMaxStoredProfiles + 1).size();
    // The stored number is not used as it stands but is passed on with the number of children
    // found. A result of 0 still sets Profiles, to an empty list, which differs from a missing
    // AppList, where Profiles stays as the caller gave it.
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
  const SettingsLeafValues values{s, tabletMonitorNumber};
  WriteLeaves(file, d, SettingsGroup::Device, values);
  for (SettingsGroup group : kGroups) {
    const std::wstring name = Wide(SettingsGroupName(group));
    XmlNode element;
    if (group == SettingsGroup::Calibration) {
      // A calibration the user made must survive even where the element did
      // not exist before (a model first seen by this user).
      element = file.FindChild(d, name.c_str());
      if (!element && s.bCalibrated != 0) element = FindOrCreate(file, d, name);
      // Reached without an element only when the tablet is not calibrated, and then none is added.
      // An element that exists is rewritten even when bCalibrated is 0, so a cleared calibration
      // replaces the stored one.
      if (!element) continue;
    } else {
      element = FindOrCreate(file, d, name);
    }
    WriteLeaves(file, element.Get(), group, values);
  }

  // Profiles past the maximum are left out, and CurrentUseCount is written from this limited
  // number so that it agrees with the entries written below.
  const size_t count = std::min(profiles.size(), kMaxStoredProfiles);
  XmlNode appList = FindOrCreate(file, d, L"AppList");
  WriteInteger(file, appList.Get(), L"CurrentUseCount", static_cast<int64_t>(count));
  // Elements of former profiles past `count` stay in the document. A later profile at such an
  // index finds them again through FindOrCreate and overwrites its name, path and every key
  // category.
  for (size_t i = 0; i < count; ++i) {
    const ApplicationProfile& profile = profiles[i];
    std::wstring name = ToWide(ProfileElementName(i));
    XmlNode entry = FindOrCreate(file, appList.Get(), name);
    WriteText(file, entry.Get(), L"ApplicationName", CutText(profile.ApplicationName, kApplicationNameUnits));
    WriteText(file, entry.Get(), L"ApplicationPath", CutText(profile.ApplicationPath, kApplicationPathUnits));
    XmlNode keys = FindOrCreate(file, d, name);
    for (KeyCategory category : kCategories) {
      XmlNode list = FindOrCreate(file, keys.Get(), Wide(CategoryElementName(category)));
      WriteRecords(file, list.Get(), category, profile.List(category));
    }
  }
}

}  // namespace corv
