// The pen display's monitor as the monitor picture settings reach it: its
// physical monitors over DDC/CI (brightness, contrast, gains, colour preset,
// factory defaults, storing) and the display's orientation. Tests record the
// calls; the system one makes them.
#pragma once

#include <windows.h>
#include <physicalmonitorenumerationapi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corv {

struct MonitorRange {
  uint32_t minimum = 0;
  uint32_t current = 0;
  uint32_t maximum = 0;
};

class MonitorControl {
 public:
  virtual ~MonitorControl() = default;

  // Takes the physical monitors of the monitor that the rectangle lies on
  // most (the primary one when it lies on none), releasing those held
  // before. False, and none held, when the system gives none.
  virtual bool LoadPhysicalMonitors(const RECT& rect) = 0;
  // Releases the physical monitors; nothing when none are held.
  virtual void ReleasePhysicalMonitors() = 0;
  virtual bool HasPhysicalMonitor() const = 0;
  // Why the last load gave no monitor, as the system says it; empty when it
  // gave one.
  virtual std::wstring LoadError() const = 0;

  // The first physical monitor's settings; false when it does not answer.
  virtual bool GetColorTemperature(uint32_t& temperature) = 0;
  virtual bool GetGain(uint32_t gainType, MonitorRange& range) = 0;  // 0 red, 1 green, 2 blue
  virtual bool GetBrightness(MonitorRange& range) = 0;
  virtual bool GetContrast(MonitorRange& range) = 0;
  virtual bool SetVcpFeature(uint8_t code, uint32_t value) = 0;
  virtual bool SetBrightness(uint32_t value) = 0;
  virtual bool SetContrast(uint32_t value) = 0;
  virtual bool RestoreFactoryDefaults() = 0;

  // Applies the mode to the display adapter without storing it.
  virtual LONG ChangeDisplayMode(const std::wstring& deviceName, DEVMODEW& mode) = 0;
  // The pauses a monitor needs between commands.
  virtual void Pause(DWORD milliseconds) = 0;
};

// The monitor configuration API of dxva2 and ChangeDisplaySettingsEx.
class SystemMonitorControl : public MonitorControl {
 public:
  SystemMonitorControl() = default;
  ~SystemMonitorControl() override { ReleasePhysicalMonitors(); }

  bool LoadPhysicalMonitors(const RECT& rect) override;
  void ReleasePhysicalMonitors() override;
  bool HasPhysicalMonitor() const override { return !monitors_.empty(); }
  std::wstring LoadError() const override { return loadError_; }
  bool GetColorTemperature(uint32_t& temperature) override;
  bool GetGain(uint32_t gainType, MonitorRange& range) override;
  bool GetBrightness(MonitorRange& range) override;
  bool GetContrast(MonitorRange& range) override;
  bool SetVcpFeature(uint8_t code, uint32_t value) override;
  bool SetBrightness(uint32_t value) override;
  bool SetContrast(uint32_t value) override;
  bool RestoreFactoryDefaults() override;
  LONG ChangeDisplayMode(const std::wstring& deviceName, DEVMODEW& mode) override;
  void Pause(DWORD milliseconds) override { Sleep(milliseconds); }

 private:
  HANDLE First() const;

  // Owned; destroyed exactly once by ReleasePhysicalMonitors.
  std::vector<PHYSICAL_MONITOR> monitors_;
  std::wstring loadError_;
};

}  // namespace corv
