// A settings link that answers from tablets held in memory, the way the
// service would, and records every request it was given.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "service/device/core/TabletModels.h"
#include "settings/core/ProfileMirror.h"
#include "settings/core/SettingsLinkCalls.h"

namespace corv::test {

// One entry per call, added even when the call then fails. Fields a command does not use stay
// zero. A body is kept for the calibration set, the category sets and the application list set;
// the other sets are checked through the tablet they change.
struct RecordedRequest {
  SettingsCommand command;
  // For GetTabletHandle this holds the index asked for; calls that name no tablet leave it 0.
  uint64_t handle = 0;
  uint32_t profileIndex = 0;  // category requests
  uint32_t count = 0;         // elements of a category set, entries of a list set
  int32_t resetItem = 0;      // category resets
  std::vector<uint8_t> body;  // what a set sent
};

// The stored state behind one handle, which a test fills directly. The application entries and the
// profiles in arrays are separate lists that the test must keep in step; an application list set
// realigns them.
struct FakeTablet {
  wire::TabletInfo info{};
  wire::TabletCoreInfo core{};
  wire::PenInfoRecord pen{};
  wire::ScreenMapRecord screenMap{};
  wire::WorkAreaRecord workArea{};
  std::vector<wire::ApplicationEntry> apps;
  // Per category, per profile: the elements' bytes.
  std::map<KeyCategory, std::vector<std::vector<uint8_t>>> arrays;
  // Per category: the elements a reset restores (every profile alike). A
  // category without defaults is answered as it is stored.
  std::map<KeyCategory, std::vector<uint8_t>> defaults;
};

// A tablet of the model: its ids and key counts.
inline FakeTablet FakeTabletOf(const TabletModel& model) {
  FakeTablet tablet;
  tablet.info.VendorId = model.VendorId;
  tablet.info.ProductId = model.ProductId;
  tablet.core.HotkeyCount = model.HotkeyCount;
  tablet.core.SoftkeyCount = model.SoftkeyCount;
  tablet.core.DialCount = model.DialCount;
  tablet.core.TouchCount = model.TouchCount;
  return tablet;
}

// Sizes count 16-bit units and are doubled for memcpy; a longer text is cut at the field's limit.
// The entry starts zeroed, so the rest after a shorter text reads as zeros.
inline wire::ApplicationEntry AppEntry(const std::u16string& name, const std::u16string& path = u"") {
  wire::ApplicationEntry entry{};
  std::memcpy(entry.Name, name.data(), std::min(name.size(), kAppNameUnits) * 2);
  std::memcpy(entry.FullPath, path.data(), std::min(path.size(), kAppFullPathUnits) * 2);
  return entry;
}

// Single records go through Get and Set, element arrays through GetArray, SetArray and ResetArray,
// which share Record for the log and Find for the lookup. Tests arrange state by writing the
// public members, then read the requests or the tablets.
class FakeSettingsLink : public SettingsLinkCalls {
 public:
  // Keyed by handle and independent of order: a tablet missing from order can be addressed but is
  // not enumerated. References to a tablet stay valid while others are added.
  std::map<uint64_t, FakeTablet> tablets;
  std::vector<uint64_t> order;  // GetTabletHandle answers by index
  std::vector<RecordedRequest> requests;
  // Failing calls are still recorded; the tablet count, which has no failure result, becomes 0.
  bool broken = false;          // every call fails
  bool malformedArrays = false; // category replies one byte short

  std::vector<SettingsCommand> Commands() const {
    std::vector<SettingsCommand> commands;
    for (const RecordedRequest& r : requests) commands.push_back(r.command);
    return commands;
  }

  uint32_t SendGetTabletCount() override {
    Record(SettingsCommand::GetTabletCount, 0);
    return broken ? 0 : static_cast<uint32_t>(order.size());
  }
  bool SendGetTabletHandle(uint64_t index, uint64_t& handle) override {
    Record(SettingsCommand::GetTabletHandle, index);
    if (broken) return false;
    // An index past the end succeeds with handle 0, so a caller tells a missing tablet by the
    // handle and not by the return value. With two handles in order, index 2 gives 0.
    handle = index < order.size() ? order[index] : 0;
    return true;
  }
  bool SendGetTabletInfo(wire::TabletInfo& r) override {
    return Get(SettingsCommand::GetTabletInfo, r, &FakeTablet::info);
  }
  bool SendGetTabletCoreInfo(wire::TabletCoreInfo& r) override {
    return Get(SettingsCommand::GetTabletCoreInfo, r, &FakeTablet::core);
  }
  bool SendGetUserSettingPenInfo(wire::PenInfoRecord& r) override {
    return Get(SettingsCommand::GetUserSettingPenInfo, r, &FakeTablet::pen);
  }
  bool SendSetUserSettingPenInfo(const wire::PenInfoRecord& r) override {
    return Set(SettingsCommand::SetUserSettingPenInfo, r, &FakeTablet::pen);
  }
  bool SendResetUserSettingPenInfo(wire::PenInfoRecord& r) override {
    // The reply is the record as stored, unlike the category resets, which apply defaults. A test
    // that needs other values after a reset puts them in the tablet first. The work area and
    // screen map resets work alike.
    return Get(SettingsCommand::ResetUserSettingPenInfo, r, &FakeTablet::pen);
  }
  bool SendGetUserSettingWorkAreaInfo(wire::WorkAreaRecord& r) override {
    return Get(SettingsCommand::GetUserSettingWorkAreaInfo, r, &FakeTablet::workArea);
  }
  bool SendSetUserSettingWorkAreaInfo(const wire::WorkAreaRecord& r) override {
    return Set(SettingsCommand::SetUserSettingWorkAreaInfo, r, &FakeTablet::workArea);
  }
  bool SendResetUserSettingWorkAreaInfo(wire::WorkAreaRecord& r) override {
    return Get(SettingsCommand::ResetUserSettingWorkAreaInfo, r, &FakeTablet::workArea);
  }
  bool SendGetUserSettingScreenMapInfo(wire::ScreenMapRecord& r) override {
    return Get(SettingsCommand::GetUserSettingScreenMapInfo, r, &FakeTablet::screenMap);
  }
  bool SendSetUserSettingScreenMapInfo(const wire::ScreenMapRecord& r) override {
    return Set(SettingsCommand::SetUserSettingScreenMapInfo, r, &FakeTablet::screenMap);
  }
  bool SendResetUserSettingScreenMapInfo(wire::ScreenMapRecord& r) override {
    return Get(SettingsCommand::ResetUserSettingScreenMapInfo, r, &FakeTablet::screenMap);
  }
  bool SendResetUserSettingCalibration(const wire::CalibrationRecord& r) override {
    // The handle is not looked up, so an unknown tablet succeeds as well; nothing but broken makes
    // the calibration calls fail.
    Record(SettingsCommand::ResetUserSettingCalibration, r.TabletHandle);
    return !broken;
  }
  bool SendSetUserSettingCalibration(const wire::CalibrationRecord& r) override {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
    // The tablet has no field for calibration, so these raw bytes are the one trace of what was
    // sent.
    Record(SettingsCommand::SetUserSettingCalibration, r.TabletHandle).body.assign(bytes, bytes + sizeof r);
    return !broken;
  }

  bool SendGetUserSettingAppList(AppListBlock& block) override {
    Record(SettingsCommand::GetUserSettingAppList, block.TabletHandle());
    FakeTablet* t = Find(block.TabletHandle());
    if (!t) return false;
    // The reply is a 12-byte header followed by 720 bytes per entry: two applications give 12 +
    // 1440 = 1452 bytes, none gives the header alone.
    std::vector<uint8_t> body(12 + 720 * t->apps.size());
    const wire::AppListHeader header{block.TabletHandle(), static_cast<uint32_t>(t->apps.size())};
    std::memcpy(body.data(), &header, sizeof header);
    if (!t->apps.empty()) std::memcpy(body.data() + 12, t->apps.data(), 720 * t->apps.size());
    return block.AssignReply(body.data(), body.size());
  }
  bool SendSetUserSettingAppList(const AppListBlock& block) override {
    // Count and body are filled before the lookup, so a set for an unknown tablet can still be
    // inspected.
    RecordedRequest& r = Record(SettingsCommand::SetUserSettingAppList, block.TabletHandle());
    r.count = block.AppCount();
    r.body.assign(block.Bytes().begin(), block.Bytes().end());
    FakeTablet* t = Find(block.TabletHandle());
    if (!t) return false;
    t->apps.clear();
    for (uint32_t i = 0; i < block.AppCount(); ++i) t->apps.push_back(*block.Entry(i));
    // The service starts every profile empty again.
    for (KeyCategory c : kProfileCategories) t->arrays[c].assign(t->apps.size(), {});
    return true;
  }

  bool SendGetUserSettingPenButtonData(FunctionArrayBlock& b) override {
    return GetArray(SettingsCommand::GetUserSettingPenButtonData, KeyCategory::PenButton, b);
  }
  bool SendGetUserSettingHotkeyData(FunctionArrayBlock& b) override {
    return GetArray(SettingsCommand::GetUserSettingHotkeyData, KeyCategory::Hotkey, b);
  }
  bool SendGetUserSettingSoftkeyData(FunctionArrayBlock& b) override {
    return GetArray(SettingsCommand::GetUserSettingSoftkeyData, KeyCategory::Softkey, b);
  }
  bool SendGetUserSettingDialData(FunctionArrayBlock& b) override {
    return GetArray(SettingsCommand::GetUserSettingDialData, KeyCategory::Dial, b);
  }
  bool SendGetUserSettingTouchData(FunctionArrayBlock& b) override {
    return GetArray(SettingsCommand::GetUserSettingTouchData, KeyCategory::Touch, b);
  }
  bool SendSetUserSettingPenButtonData(const FunctionArrayBlock& b) override {
    return SetArray(SettingsCommand::SetUserSettingPenButtonData, KeyCategory::PenButton, b);
  }
  bool SendSetUserSettingHotkeyData(const FunctionArrayBlock& b) override {
    return SetArray(SettingsCommand::SetUserSettingHotkeyData, KeyCategory::Hotkey, b);
  }
  bool SendSetUserSettingSoftkeyData(const FunctionArrayBlock& b) override {
    return SetArray(SettingsCommand::SetUserSettingSoftkeyData, KeyCategory::Softkey, b);
  }
  bool SendSetUserSettingDialData(const FunctionArrayBlock& b) override {
    return SetArray(SettingsCommand::SetUserSettingDialData, KeyCategory::Dial, b);
  }
  bool SendSetUserSettingTouchData(const FunctionArrayBlock& b) override {
    return SetArray(SettingsCommand::SetUserSettingTouchData, KeyCategory::Touch, b);
  }
  bool SendResetUserSettingPenButtonData(FunctionArrayBlock& b, int32_t item) override {
    return ResetArray(SettingsCommand::ResetUserSettingPenButtonData, KeyCategory::PenButton, b, item);
  }
  bool SendResetUserSettingHotkeyData(FunctionArrayBlock& b, int32_t item) override {
    return ResetArray(SettingsCommand::ResetUserSettingHotkeyData, KeyCategory::Hotkey, b, item);
  }
  bool SendResetUserSettingSoftkeyData(FunctionArrayBlock& b, int32_t item) override {
    return ResetArray(SettingsCommand::ResetUserSettingSoftkeyData, KeyCategory::Softkey, b, item);
  }
  bool SendResetUserSettingDialData(FunctionArrayBlock& b, int32_t item) override {
    return ResetArray(SettingsCommand::ResetUserSettingDialData, KeyCategory::Dial, b, item);
  }
  bool SendResetUserSettingTouchData(FunctionArrayBlock& b, int32_t item) override {
    return ResetArray(SettingsCommand::ResetUserSettingTouchData, KeyCategory::Touch, b, item);
  }

  bool SendGetCapturedWorkArea(wire::CapturedAreaRecord& r) override {
    // Answered for whatever handle the record names: the points belong to the link, not to a
    // tablet, and stay set until a test changes them.
    Record(SettingsCommand::GetCapturedWorkArea, r.TabletHandle);
    if (broken) return false;
    r.FirstPoint = capturedFirst;
    r.SecondPoint = capturedSecond;
    return true;
  }
  // The two points the next GetCapturedWorkArea answers.
  wire::TabletPoint capturedFirst{};
  wire::TabletPoint capturedSecond{};
  bool SendSaveUserSetting(uint64_t handle) override {
    Record(SettingsCommand::SaveUserSetting, handle);
    return !broken;
  }
  bool SendBeginWorkAreaCapture(uint64_t handle) override {
    Record(SettingsCommand::BeginWorkAreaCapture, handle);
    return !broken;
  }
  bool SendBeginCalibration(uint64_t handle) override {
    Record(SettingsCommand::BeginCalibration, handle);
    return !broken;
  }
  bool SendGetFineModeRect(wire::FineModeRects& rects) override {
    Record(SettingsCommand::GetFineModeRect, 0);
    if (broken) return false;
    rects = fineModeRects;
    return true;
  }
  wire::FineModeRects fineModeRects{};

 private:
  // Returns the stored entry so the caller can add to it. The reference lasts until the next
  // request is appended, as the vector may then move its elements.
  RecordedRequest& Record(SettingsCommand command, uint64_t handle) {
    RecordedRequest request;
    request.command = command;
    request.handle = handle;
    requests.push_back(std::move(request));
    return requests.back();
  }
  // Treats a broken link like an unknown tablet, so callers need a single null check for both.
  FakeTablet* Find(uint64_t handle) {
    if (broken) return nullptr;
    auto it = tablets.find(handle);
    return it == tablets.end() ? nullptr : &it->second;
  }
  // The record is both question and answer: its handle picks the tablet, then the stored field
  // chosen by the member pointer overwrites it whole. On failure the caller's record is left
  // untouched.
  template <class R>
  bool Get(SettingsCommand command, R& record, R FakeTablet::*field) {
    Record(command, record.TabletHandle);
    FakeTablet* t = Find(record.TabletHandle);
    if (!t) return false;
    record = t->*field;
    // A caller that reuses the record for a following request has to put the handle back first, or
    // the lookup is made with 0.
    record.TabletHandle = 0;  // the service's replies carry no handle
    return true;
  }
  // The record is stored as sent, handle included; Get clears that handle again in its reply.
  template <class R>
  bool Set(SettingsCommand command, const R& record, R FakeTablet::*field) {
    Record(command, record.TabletHandle);
    FakeTablet* t = Find(record.TabletHandle);
    if (!t) return false;
    t->*field = record;
    return true;
  }
  bool GetArray(SettingsCommand command, KeyCategory category, FunctionArrayBlock& block) {
    RecordedRequest& r = Record(command, block.TabletHandle());
    r.profileIndex = block.ProfileIndex();
    FakeTablet* t = Find(block.TabletHandle());
    if (!t) return false;
    // Indexing the map adds an empty entry for a category the test did not fill, which then
    // answers like a missing profile: success with zero elements.
    const std::vector<std::vector<uint8_t>>& profiles = t->arrays[category];
    const std::vector<uint8_t> none;
    const std::vector<uint8_t>& elements =
        block.ProfileIndex() < profiles.size() ? profiles[block.ProfileIndex()] : none;
    std::vector<uint8_t> body(16 + elements.size());
    const wire::FunctionArrayHeader header{
        block.TabletHandle(), block.ProfileIndex(),
        static_cast<uint32_t>(elements.size() / ElementSizeOf(category))};
    std::memcpy(body.data(), &header, sizeof header);
    if (!elements.empty()) std::memcpy(body.data() + 16, elements.data(), elements.size());
    if (malformedArrays) body.pop_back();
    return block.AssignReply(body.data(), body.size());
  }
  // Restores first and answers afterwards through GetArray, so the reply carries the restored
  // elements. A negative item restores the whole profile, otherwise just the element with that
  // index; an index past the end changes nothing. With item 1, bytes size to 2 * size - 1 are
  // copied.
  bool ResetArray(SettingsCommand command, KeyCategory category, FunctionArrayBlock& block,
                  int32_t item) {
    FakeTablet* t = Find(block.TabletHandle());
    // Testing with count avoids adding an empty defaults entry, and the profile must exist before
    // it is indexed. If a condition fails, GetArray still gives the answer from what is stored.
    if (t && t->defaults.count(category) && block.ProfileIndex() < t->arrays[category].size()) {
      std::vector<uint8_t>& stored = t->arrays[category][block.ProfileIndex()];
      const std::vector<uint8_t>& defaults = t->defaults[category];
      const size_t size = ElementSizeOf(category);
      // Stops at the shorter of the two, so stored elements beyond the defaults keep their values.
      // Both vectors must hold whole elements, since the bound tests where an element begins and
      // the copy takes size bytes from there.
      for (size_t i = 0; i * size < stored.size() && i * size < defaults.size(); ++i)
        if (item < 0 || static_cast<size_t>(item) == i)
          std::copy(defaults.begin() + i * size, defaults.begin() + (i + 1) * size, stored.begin() + i * size);
    }
    const bool answered = GetArray(command, category, block);
    // GetArray appends exactly one request on every path, so back() is the entry of this reset.
    requests.back().resetItem = item;
    return answered;
  }
  // The logged body is the whole block with its header, while the tablet keeps the part after byte
  // 16. The stored size follows the block, so a set with fewer elements shrinks the profile.
  bool SetArray(SettingsCommand command, KeyCategory category, const FunctionArrayBlock& block) {
    RecordedRequest& r = Record(command, block.TabletHandle());
    r.profileIndex = block.ProfileIndex();
    r.count = block.ElementCount();
    r.body.assign(block.Bytes().begin(), block.Bytes().end());
    FakeTablet* t = Find(block.TabletHandle());
    if (!t) return false;
    std::vector<std::vector<uint8_t>>& profiles = t->arrays[category];
    if (block.ProfileIndex() >= profiles.size()) return true;  // ignored, as the service does
    profiles[block.ProfileIndex()].assign(block.Bytes().begin() + 16, block.Bytes().end());
    return true;
  }
};

}  // namespace corv::test
