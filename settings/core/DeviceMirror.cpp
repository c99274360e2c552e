/*
 * Fills a tablet's records, profiles and layout keys through the settings link, and adds or
 * removes application profiles. A profile's position in the vector is also the index its arrays
 * carry, so each change to the vector is followed by Renumber before anything is sent. The
 * application list then goes out first and the arrays after it.
 */
#include "settings/core/DeviceMirror.h"

#include <cstring>

#include "shared/core/PathCompare.h"

namespace corv {

namespace {

// Stops at the field's end as well as at a NUL, so a name filling all its units is read whole and
// no further. The view points into the entry and must not outlive it.
std::u16string_view NameOf(const wire::ApplicationEntry& entry) {
  size_t length = 0;
  while (length < kAppNameUnits && entry.Name[length] != u'\0') ++length;
  return {entry.Name, length};
}

std::u16string_view PathOf(const wire::ApplicationEntry& entry) {
  size_t length = 0;
  while (length < kAppFullPathUnits && entry.FullPath[length] != u'\0') ++length;
  return {entry.FullPath, length};
}

}  // namespace

bool SameApplicationName(const wire::ApplicationEntry& a, const wire::ApplicationEntry& b) {
  return NameOf(a) == NameOf(b);
}

DeviceMirror::DeviceMirror(uint64_t tabletHandle, SettingsLinkCalls& link)
    : TabletHandle(tabletHandle), link_(link) {}

bool DeviceMirror::LoadDeviceSettings(const PanelLayoutDocument* layout, uint16_t uiLanguage) {
  // The &= does not short-circuit: a failed request is remembered in the result, and the requests
  // after it are still made.
  bool ok = true;
  Info.TabletHandle = TabletHandle;
  ok &= link_.SendGetTabletInfo(Info);
  CoreInfo.TabletHandle = TabletHandle;
  ok &= link_.SendGetTabletCoreInfo(CoreInfo);
  PenInfo.TabletHandle = TabletHandle;
  ok &= link_.SendGetUserSettingPenInfo(PenInfo);
  ScreenMap.TabletHandle = TabletHandle;
  ok &= link_.SendGetUserSettingScreenMapInfo(ScreenMap);
  WorkArea.TabletHandle = TabletHandle;
  ok &= link_.SendGetUserSettingWorkAreaInfo(WorkArea);

  Profiles.clear();
  AppListBlock appList(TabletHandle);
  if (link_.SendGetUserSettingAppList(appList)) {
    for (uint32_t i = 0; i < appList.AppCount(); ++i) {
      // Entry cannot be null here, since i stays below AppCount.
      auto profile = std::make_unique<ProfileMirror>(*appList.Entry(i));
      for (KeyCategory category : kProfileCategories) {
        FunctionArrayBlock& block = profile->Data(category);
        block.SetTabletHandle(TabletHandle);
        block.SetProfileIndex(i);
        ok &= link_.SendGetCategory(block);
        // The array belongs to this position whatever the reply said.
        block.SetTabletHandle(TabletHandle);
        block.SetProfileIndex(i);
      }
      Profiles.push_back(std::move(profile));
    }
  } else {
    ok = false;
  }
  // Comes after the tablet info request because the vendor and product ids in Info choose the
  // keys. It runs even when a request has failed.
  ReadPanelLayout(layout, uiLanguage);
  return ok;
}

// Replaces all four key lists; with a null layout they end up empty. The call needs its corv::
// prefix because this method's own name hides the free function.
void DeviceMirror::ReadPanelLayout(const PanelLayoutDocument* layout, uint16_t uiLanguage) {
  PanelKeyLists keys;
  if (layout) keys = corv::ReadPanelLayout(*layout, Info.VendorId, Info.ProductId, uiLanguage);
  HotkeyKeys = std::move(keys.HotkeyKeys);
  SoftkeyKeys = std::move(keys.SoftkeyKeys);
  DialKeys = std::move(keys.DialKeys);
  TouchKeys = std::move(keys.TouchKeys);
}

void DeviceMirror::ReleaseDeviceData() {
  Profiles.clear();
  HotkeyKeys.clear();
  SoftkeyKeys.clear();
  DialKeys.clear();
  TouchKeys.clear();
}

// Brings the index in each profile's arrays back in line with its position.
void DeviceMirror::Renumber() {
  for (size_t i = 0; i < Profiles.size(); ++i) {
    Profiles[i]->SetProfileIndex(static_cast<uint32_t>(i));
  }
}

// Keeps going after a failed array, so one failure does not hold back the rest; the result is true
// only if all were sent.
bool DeviceMirror::SendAllProfileArrays() {
  bool ok = true;
  for (const std::unique_ptr<ProfileMirror>& profile : Profiles) {
    profile->SetTabletHandle(TabletHandle);
    for (KeyCategory category : kProfileCategories) ok &= link_.SendSetCategory(profile->Data(category));
  }
  return ok;
}

bool DeviceMirror::SendApplicationList() {
  // These pointers refer to entries owned by Profiles; Build copies the records, so the block does
  // not depend on them afterwards.
  std::vector<const wire::ApplicationEntry*> entries;
  for (const std::unique_ptr<ProfileMirror>& profile : Profiles) entries.push_back(&profile->Entry);
  AppListBlock block;
  if (!AppListBlock::Build(TabletHandle, entries, block)) return false;
  return link_.SendSetUserSettingAppList(block);
}

bool DeviceMirror::AddApplicationProfile(const wire::ApplicationEntry& entry) {
  // An existing profile 0 is required because its arrays are the starting point of the new one.
  if (Profiles.empty() || Profiles.size() >= kMaxAppProfiles) return false;
  // A profile without a program would never be chosen; a second profile for
  // the same program would never be reached.
  if (PathOf(entry).empty() || NameOf(entry).empty()) return false;
  for (const std::unique_ptr<ProfileMirror>& profile : Profiles) {
    if (SamePath(PathOf(profile->Entry), PathOf(entry))) return false;
  }
  auto profile = std::make_unique<ProfileMirror>(entry);
  CopyProfileArrays(*profile, *Profiles.front());
  Profiles.push_back(std::move(profile));
  // Gives the new profile its own index before sending: added to a list of three, it becomes 3.
  Renumber();
  // The service replaces every profile by an empty one when it gets the
  // list, so each profile's arrays follow it.
  SendApplicationList();
  SendAllProfileArrays();
  link_.SendSaveUserSetting(TabletHandle);
  return true;
}

bool DeviceMirror::RemoveApplicationProfile(size_t position) {
  if (position == 0 || position >= Profiles.size()) return false;
  Profiles.erase(Profiles.begin() + static_cast<std::ptrdiff_t>(position));
  // Removing position 1 of four moves the old 2 and 3 to 1 and 2, and their arrays must carry the
  // new indexes when they are sent.
  Renumber();
  SendApplicationList();
  SendAllProfileArrays();
  return true;
}

std::string DeviceMirror::ModelName() const {
  size_t length = 0;
  while (length < sizeof Info.ModelName && Info.ModelName[length] != '\0') ++length;
  return std::string(Info.ModelName, length);
}

}  // namespace corv
