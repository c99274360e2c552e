// The key functions' host for one tablet: the service's input path and
// layout, the tablet's state, fine mode, the settings application and the
// process launcher. Runs on the tablet's processing thread, which never
// writes the tablet's settings: a monitor switch goes to the window thread.
#pragma once

#include <mutex>
#include <string>

#include "service/keys/core/ApplicationProfile.h"
#include "service/keys/core/KeyFunctionHost.h"
#include "service/pen/core/PenState.h"
#include "service/device/core/TabletState.h"

namespace corv {

class CTablet;

class TabletKeyHost : public KeyFunctionHost {
 public:
  // Built once with its tablet; the key functions of every event use it.
  explicit TabletKeyHost(CTablet& tablet);
  // A host without a tablet object (tests): NextMonitor changes no mapping.
  TabletKeyHost(ProfileList& profiles, std::mutex& profileLock, const int32_t& applicationCode, PenState& pen);

  InputSink& Input() override;
  const KeyLayout& Layout() const override;
  int32_t ApplicationCode() const override { return m_ApplicationCode; }
  uint8_t EraserMode() const override { return m_Pen.EraserMode; }
  void SetEraserMode(uint8_t mode) override { m_Pen.EraserMode = mode; }
  int32_t FineModeOn() const override;
  void SetFineModeOn(int32_t on) override;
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
  PenState& m_Pen;  // the eraser mode and the dial used last
  CTablet* m_Tablet = nullptr;
};

}  // namespace corv
