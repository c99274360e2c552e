// A settings-link host over plain data: tablets with their description,
// settings and profiles, a default "file" per tablet, and a log of what the
// handler asked of the service.
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/display/core/ScreenMap.h"
#include "service/link/core/SettingsLinkHost.h"

namespace corv::test {

// Hands out references to its own fields, so a test reads directly what the handler wrote. Saves,
// reloads and screen-map updates are counted, and output reports are kept as copies. The restore
// calls take their data from the optional defaults, where an unset one stands for a failed
// restore. The flags saveSucceeds and reloadSucceeds choose the result of a save or reload without
// undoing its count.
class FakeTablet : public SettingsLinkTablet {
 public:
  explicit FakeTablet(uint64_t handle) : handle_(handle) {}

  uint64_t Handle() const override { return handle_; }
  DeviceDescription& Device() override { return device; }
  TabletSettings& Settings() override { return settings; }
  ProfileList& Profiles() override { return profiles; }
  std::mutex& ProfileLock() override { return profileLock; }

  // The service resolves the mapping here; the fake keeps the one rule that
  // the handler's replies show at once.
  void UpdateScreenMap() override {
    ++screenMapUpdates;
    UsePenDisplaySurface(device, settings);
  }
  void BeginWorkAreaCapture() override {
    captureActive = true;
    // Each capture starts from zero; ending one leaves the count readable.
    captureCount = 0;
  }
  // Returns the scripted points whether or not a capture was begun, and whatever captureCount
  // says.
  void EndWorkAreaCapture(wire::TabletPoint& first, wire::TabletPoint& second) override {
    captureActive = false;
    first = firstPoint;
    second = secondPoint;
  }
  void WriteOutputReport(const uint8_t* bytes, size_t length) override {
    writtenReports.emplace_back(bytes, bytes + length);
  }
  bool SaveSettings() override {
    // The mutex is not recursive, so the caller must have let go of ProfileLock() before it saves.
    std::lock_guard<std::mutex> lock(profileLock);  // a save reads the profiles under it
    ++saves;
    return saveSucceeds;
  }
  bool ReloadSettings() override {
    ++reloads;
    return reloadSucceeds;
  }
  bool RestoreDefaultPenInfo(wire::PenInfoRecord& record) override {
    // Without a default the caller's record stays untouched; the three restores below keep the
    // same rule.
    if (!defaultPenInfo) return false;
    record = *defaultPenInfo;
    return true;
  }
  bool RestoreDefaultWorkArea(wire::WorkAreaRecord& record) override {
    if (!defaultWorkArea) return false;
    record = *defaultWorkArea;
    return true;
  }
  bool RestoreDefaultScreenMap(wire::ScreenMapRecord& record) override {
    if (!defaultScreenMap) return false;
    record = *defaultScreenMap;
    return true;
  }
  bool RestoreDefaultCalibration(wire::CalibrationRecord& record) override {
    if (!defaultCalibration) return false;
    record = *defaultCalibration;
    return true;
  }
  // Overwrites existing records and never resizes the list. With four records, three defaults and
  // resetItem -1, records 0 to 2 are replaced and record 3 stays; resetItem 3 then matches nothing
  // and gives false.
  bool RestoreDefaultKeys(KeyCategory category, int32_t resetItem, std::vector<KeyFunction>& records) override {
    ++keyRestores;
    const auto& source = defaultKeys[static_cast<int>(category)];
    if (!source) return false;
    bool restored = false;
    for (size_t i = 0; i < records.size() && i < source->size(); ++i) {
      // -1 selects every item. Another negative value becomes a huge size_t, matches no index and
      // restores nothing.
      if (resetItem != -1 && static_cast<size_t>(resetItem) != i) continue;
      records[i].FunctionCode = (*source)[i].FunctionCode;
      records[i].KeyStroke = (*source)[i].KeyStroke;
      records[i].AppPath = (*source)[i].AppPath;
      // Other categories keep the TouchName already in the record.
      if (category == KeyCategory::Touch) records[i].TouchName = (*source)[i].TouchName;
      restored = true;
    }
    return restored;
  }

  DeviceDescription device;
  TabletSettings settings;
  ProfileList profiles;
  std::mutex profileLock;

  int screenMapUpdates = 0;
  bool captureActive = false;
  int captureCount = 0;
  wire::TabletPoint firstPoint{};
  wire::TabletPoint secondPoint{};
  std::vector<std::vector<uint8_t>> writtenReports;
  int saves = 0;
  int keyRestores = 0;
  int reloads = 0;
  bool saveSucceeds = true;
  bool reloadSucceeds = true;

  std::optional<wire::PenInfoRecord> defaultPenInfo;
  std::optional<wire::WorkAreaRecord> defaultWorkArea;
  std::optional<wire::ScreenMapRecord> defaultScreenMap;
  std::optional<wire::CalibrationRecord> defaultCalibration;
  std::optional<std::vector<KeyFunction>> defaultKeys[kKeyCategoryCount];

 private:
  uint64_t handle_;
};

// Owns the tablets and answers by index or handle; messages and printed lines are logged in call
// order.
class FakeSettingsHost : public SettingsLinkHost {
 public:
  // Each tablet is allocated on its own, so the returned reference stays valid when the vector
  // grows.
  FakeTablet& AddTablet(uint64_t handle) {
    tablets.push_back(std::make_unique<FakeTablet>(handle));
    return *tablets.back();
  }

  int TabletCount() override { return static_cast<int>(tablets.size()); }
  SettingsLinkTablet* TabletAt(int index) override {
    return index >= 0 && index < TabletCount() ? tablets[index].get() : nullptr;
  }
  // If two tablets share a handle, the one added first is found.
  SettingsLinkTablet* ResolveTabletHandle(uint64_t handle) override {
    for (auto& t : tablets) {
      if (t->Handle() == handle) return t.get();
    }
    return nullptr;
  }
  size_t MonitorRects(wire::WireRect* rects, size_t capacity) override {
    for (size_t i = 0; i < monitors.size() && i < capacity; ++i) rects[i] = monitors[i];
    // The full count is returned even when fewer fit: three monitors with capacity 2 write two
    // rectangles and return 3.
    return monitors.size();
  }
  wire::FineModeRects ComputeFineModeRects() override {
    ++fineModeComputations;
    return fineModeRects;
  }
  void PostToSettingsWindow(uint32_t code, int64_t lParam) override {
    posted.push_back({code, lParam});
  }
  void Print(const char* line) override { printed.emplace_back(line); }

  std::vector<std::unique_ptr<FakeTablet>> tablets;
  std::vector<wire::WireRect> monitors;
  wire::FineModeRects fineModeRects{};
  int fineModeComputations = 0;
  struct Posted {
    uint32_t code;
    int64_t lParam;
  };
  std::vector<Posted> posted;
  std::vector<std::string> printed;
};

}  // namespace corv::test
