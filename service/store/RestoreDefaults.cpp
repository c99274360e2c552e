/*
 * Reads factory values out of the default settings document into the caller's settings or key
 * records. The four settings readers share ReadDefaultLeaves and differ in the restore set they
 * pass, which selects entries of the settings leaf table; key records are read separately from the
 * profile's category element. Results are handed over at the end, after the elements needed have
 * been found.
 */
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

// A document without a root gives the same empty node as one without the model, so callers need a
// single test.
XmlNode FindDevice(XmlFile& file, const DeviceDescription& device) {
  if (!file.HasRoot()) return {};
  return file.FindChild(nullptr, ToWide(DeviceElementName(device.VendorId, device.ProductId)).c_str());
}

// Reads the leaves of one restore set from the model's default element. A set
// that lies wholly in one group (the pressure curve, the calibration) needs
// that group; other groups that are missing leave their leaves as they are.
bool ReadDefaultLeaves(XmlFile& defaults, const DeviceDescription& device, RestoreSet set, TabletSettings& settings) {
  XmlNode element = FindDevice(defaults, device);
  if (!element) return false;
  IXMLDOMNode* d = element.Get();
  // Tells whether the set has leaves directly in the device element. That element has been found
  // by now, so such a set can do without a missing group.
  bool hasDeviceLeaf = false;
  for (const SettingsLeaf& leaf : SettingsLeaves()) {
    if (leaf.RestoredBy == set && leaf.Group == SettingsGroup::Device) hasDeviceLeaf = true;
  }
  SettingsLeafValues values{settings, 0};
  ReadLeaves(defaults, d, SettingsGroup::Device, set, values);
  for (SettingsGroup group : {SettingsGroup::PenInfo, SettingsGroup::ScreenMap, SettingsGroup::WorkArea,
                              SettingsGroup::Calibration}) {
    bool used = false;
    for (const SettingsLeaf& leaf : SettingsLeaves()) used = used || (leaf.RestoredBy == set && leaf.Group == group);
    // Groups without a leaf of this set are skipped, so their absence cannot make the restore
    // fail.
    if (!used) continue;
    XmlNode groupElement = defaults.FindChild(d, Wide(SettingsGroupName(group)));
    if (!groupElement) {
      if (!hasDeviceLeaf) return false;
      continue;
    }
    ReadLeaves(defaults, groupElement.Get(), group, set, values);
  }
  // Reached only when nothing needed was missing; a ComError thrown by a read skips it too.
  settings = values.Settings;
  return true;
}

}  // namespace

bool ReadDefaultPenInfo(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings) {
  return ReadDefaultLeaves(defaults, device, RestoreSet::PenInfo, settings);
}

bool ReadDefaultWorkArea(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings) {
  if (!ReadDefaultLeaves(defaults, device, RestoreSet::WorkArea, settings)) return false;
  // Has to follow the read, or the rectangle from the file would replace the pen display's full
  // surface.
  UsePenDisplaySurface(device, settings);
  return true;
}

bool ReadDefaultScreenMap(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings) {
  return ReadDefaultLeaves(defaults, device, RestoreSet::ScreenMap, settings);
}

bool ReadDefaultCalibration(XmlFile& defaults, const DeviceDescription& device, TabletSettings& settings) {
  return ReadDefaultLeaves(defaults, device, RestoreSet::Calibration, settings);
}

bool ReadDefaultKeyRecords(XmlFile& defaults, const DeviceDescription& device, KeyCategory category,
                           std::vector<KeyFunction>& records) {
  XmlNode element = FindDevice(defaults, device);
  if (!element) return false;
  XmlNode profile = defaults.FindChild(element.Get(), L"AppID0");
  if (!profile) return false;
  XmlNode list = defaults.FindChild(profile.Get(), Wide(CategoryElementName(category)));
  if (!list) return false;
  // Collected apart so that an error halfway leaves records alone. A category element without
  // children still succeeds and empties records, while a missing one returns false and leaves
  // them.
  std::vector<KeyFunction> read;
  for (const XmlNode& child : defaults.ChildElements(list.Get(), MaxRecordCount(category))) {
    KeyFunction record;
    record.FunctionCode = static_cast<int32_t>(ReadInteger(defaults, child.Get(), L"ButtonFunction"));
    // One unit less than the field holds: a KeyStroke of 60 units is cut to 49.
    record.KeyStroke = CutText(ReadText(defaults, child.Get(), L"KeyStroke"), kKeyStrokeUnits - 1);
    if (CategoryHasAppPath(category)) record.AppPath = CutText(ReadText(defaults, child.Get(), L"AppPath"), kAppPathUnits - 1);
    // The name of a touch record is the name of its XML element, not the text of a child.
    if (category == KeyCategory::Touch) record.TouchName = CutText(FromWide(XmlFile::NodeName(child.Get())), kTouchNameUnits - 1);
    read.push_back(std::move(record));
  }
  records = std::move(read);
  return true;
}

}  // namespace corv
