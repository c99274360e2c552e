// The key functions' host for one tablet: the service's input path and
// layout, the tablet's key state, fine mode, the settings application and the
// process launcher. Runs on the tablet's processing thread, which never
// writes the tablet's settings: a monitor switch goes to the window thread
// through the tablet's owner.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "service/display/core/MonitorSwitch.h"
#include "service/keys/core/ApplicationProfile.h"
#include "service/keys/core/KeyFunctionHost.h"

namespace corv {

class TabletKeyHost : public KeyFunctionHost {
 public:
  // Built once with its tablet, over the tablet's profiles and key state
  // (the eraser mode and the dial addressed last); the key functions of
  // every event use it.
  TabletKeyHost(ProfileList& profiles, std::mutex& profileLock, const int32_t& applicationCode, uint8_t& eraserMode,
                uint8_t& dialSelect);

  // Set by the owner before the first event. Without them (tests) NextMonitor
  // changes no mapping and reports monitor 0.
  // Asks for the tablet to be mapped onto the monitor (its id and its
  // rectangle, which tells it from another of its model); false when nobody
  // took the request.
  std::function<bool(const MonitorSpan& target)> SwitchMonitor;
  // The monitor the tablet's published settings map onto.
  std::function<uint32_t()> CurrentMonitorId;

  InputSink& Input() override;
  const KeyLayout& Layout() const override;
  int32_t ApplicationCode() const override { return m_ApplicationCode; }
  uint8_t EraserMode() const override { return m_EraserMode; }
  void SetEraserMode(uint8_t mode) override { m_EraserMode = mode; }
  int32_t ToggleFineMode() override;
  void PostToSettings(uint32_t code, int64_t lParam) override;
  void SendOsdText(const std::u16string& text) override;
  // With administrator rights the target (program, document, folder or web
  // address) opens as the desktop user, through the desktop shell.
  void RunProgram(const std::u16string& path) override;
  void OpenSettingsApplication() override;
  void NextMonitor() override;
  void NextDialFunction() override;
  std::u16string ForegroundProcessPath() override;

 private:
  ProfileList& m_Profiles;
  std::mutex& m_ProfileLock;
  const int32_t& m_ApplicationCode;
  uint8_t& m_EraserMode;
  uint8_t& m_DialSelect;  // the dial used last
};

}  // namespace corv
