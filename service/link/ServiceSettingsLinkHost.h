// The settings-link host over the service's own tablets, monitors and
// settings files. Used on the main thread with the tablet-list lock held.
#pragma once

#include "service/link/core/SettingsLinkHost.h"

namespace corv {

class CTablet;

// One listed tablet as the request handler sees it.
class CTabletLinkView : public SettingsLinkTablet {
 public:
  void Bind(CTablet* tablet) { m_Tablet = tablet; }

  uint64_t Handle() const override;
  DeviceDescription& Device() override;
  TabletSettings& Settings() override;
  ProfileList& Profiles() override;
  std::mutex& ProfileLock() override;
  void UpdateScreenMap() override;
  void BeginWorkAreaCapture() override;
  void EndWorkAreaCapture(wire::TabletPoint& first, wire::TabletPoint& second) override;
  void WriteOutputReport(const uint8_t* bytes, size_t length) override;
  bool SaveSettings() override;
  bool ReloadSettings() override;
  bool RestoreDefaultPenInfo(wire::PenInfoRecord& record) override;
  bool RestoreDefaultWorkArea(wire::WorkAreaRecord& record) override;
  bool RestoreDefaultScreenMap(wire::ScreenMapRecord& record) override;
  bool RestoreDefaultCalibration(wire::CalibrationRecord& record) override;
  bool RestoreDefaultKeys(KeyCategory category, int32_t resetItem, std::vector<KeyFunction>& records) override;

 private:
  CTablet* m_Tablet = nullptr;
};

class CServiceSettingsLinkHost : public SettingsLinkHost {
 public:
  int TabletCount() override;
  SettingsLinkTablet* TabletAt(int index) override;
  SettingsLinkTablet* ResolveTabletHandle(uint64_t handle) override;
  size_t MonitorRects(wire::WireRect* rects, size_t capacity) override;
  wire::FineModeRects ComputeFineModeRects() override;
  void PostToSettingsWindow(uint32_t code, int64_t lParam) override;
  void Print(const char* line) override;
  // Publishes every listed tablet's settings, resolved, for its report path.
  void RequestHandled() override;

 private:
  SettingsLinkTablet* View(CTablet* tablet);

  // One request uses one tablet at a time.
  CTabletLinkView m_View;
};

}  // namespace corv
