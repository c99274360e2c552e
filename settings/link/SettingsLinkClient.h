// The settings application's end of the settings pipe: the calls of
// SettingsLinkCalls, one per command. Each call sends the request built from
// the caller's record or block and, for a command that has a reply, reads
// that reply before it returns.
//
// Records and blocks carry the tablet handle in their first eight bytes; some
// replies write 0 there, so callers write their tablet's handle into the
// record before every call.
//
// A record reply is taken only when it holds the whole record, a block or
// array reply only when its own length holds the count it states; otherwise
// the call fails and the caller's record or block stays as it was.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "settings/core/SettingsLinkCalls.h"
#include "shared/core/KeyFunction.h"
#include "shared/core/SettingsLink.h"

namespace corv {

// Starts the service from the settings application's own folder.
void LaunchDriverService();

class CSettingsLinkClient : public SettingsLinkCalls {
 public:
  CSettingsLinkClient();
  ~CSettingsLinkClient() override;
  CSettingsLinkClient(const CSettingsLinkClient&) = delete;
  CSettingsLinkClient& operator=(const CSettingsLinkClient&) = delete;

  // Opens the pipe, starting the service once when neither its pipe nor its
  // window exists. While the service's window exists but its pipe does not
  // (yet), it keeps trying for StartupWaitMs.
  bool OpenSettingsPipe();
  void Close();
  bool IsOpen() const { return m_Pipe != INVALID_HANDLE_VALUE; }

  // Seams and timings; tests shorten them and count launches instead.
  std::function<void()> LaunchService = LaunchDriverService;
  DWORD LaunchWaitMs = 3000;
  DWORD StartupWaitMs = 5000;

  uint32_t SendGetTabletCount() override;
  bool SendGetTabletHandle(uint64_t tabletIndex, uint64_t& handle) override;
  // The handle of the tablet at `tabletIndex`; 0 when there is none.
  uint64_t SendGetTabletHandle(uint64_t tabletIndex);

  bool SendGetTabletInfo(wire::TabletInfo& record) override;
  bool SendGetTabletCoreInfo(wire::TabletCoreInfo& record) override;
  bool SendGetUserSettingPenInfo(wire::PenInfoRecord& record) override;
  bool SendSetUserSettingPenInfo(const wire::PenInfoRecord& record) override;
  bool SendResetUserSettingPenInfo(wire::PenInfoRecord& record) override;
  bool SendGetUserSettingWorkAreaInfo(wire::WorkAreaRecord& record) override;
  bool SendSetUserSettingWorkAreaInfo(const wire::WorkAreaRecord& record) override;
  bool SendResetUserSettingWorkAreaInfo(wire::WorkAreaRecord& record) override;
  bool SendGetUserSettingScreenMapInfo(wire::ScreenMapRecord& record) override;
  bool SendSetUserSettingScreenMapInfo(const wire::ScreenMapRecord& record) override;
  bool SendResetUserSettingScreenMapInfo(wire::ScreenMapRecord& record) override;
  bool SendResetUserSettingCalibration(const wire::CalibrationRecord& record) override;
  bool SendSetUserSettingCalibration(const wire::CalibrationRecord& record) override;

  bool SendGetUserSettingAppList(AppListBlock& block) override;
  bool SendSetUserSettingAppList(const AppListBlock& block) override;

  bool SendGetUserSettingPenButtonData(FunctionArrayBlock& block) override;
  bool SendGetUserSettingHotkeyData(FunctionArrayBlock& block) override;
  bool SendGetUserSettingSoftkeyData(FunctionArrayBlock& block) override;
  bool SendGetUserSettingDialData(FunctionArrayBlock& block) override;
  bool SendGetUserSettingTouchData(FunctionArrayBlock& block) override;
  bool SendSetUserSettingPenButtonData(const FunctionArrayBlock& block) override;
  bool SendSetUserSettingHotkeyData(const FunctionArrayBlock& block) override;
  bool SendSetUserSettingSoftkeyData(const FunctionArrayBlock& block) override;
  bool SendSetUserSettingDialData(const FunctionArrayBlock& block) override;
  bool SendSetUserSettingTouchData(const FunctionArrayBlock& block) override;
  bool SendResetUserSettingPenButtonData(FunctionArrayBlock& block, int32_t resetItem) override;
  bool SendResetUserSettingHotkeyData(FunctionArrayBlock& block, int32_t resetItem) override;
  bool SendResetUserSettingSoftkeyData(FunctionArrayBlock& block, int32_t resetItem) override;
  bool SendResetUserSettingDialData(FunctionArrayBlock& block, int32_t resetItem) override;
  bool SendResetUserSettingTouchData(FunctionArrayBlock& block, int32_t resetItem) override;

  bool SendGetCapturedWorkArea(wire::CapturedAreaRecord& record) override;
  bool SendBeginWorkAreaCapture(uint64_t handle) override;
  bool SendBeginCalibration(uint64_t handle) override;
  bool SendSaveUserSetting(uint64_t handle) override;
  bool SendGetFineModeRect(wire::FineModeRects& rects) override;

  // Commands the pages do not send; tests and tools do.
  bool SendGetMonitorRects(std::vector<wire::WireRect>& rects);
  bool SendSetTabletValue(uint64_t handle, uint32_t value);
  bool SendWriteTabletReport(uint64_t handle, const uint8_t* report, size_t length);
  bool SendReloadUserSetting(uint64_t handle);

 private:
  enum class ReplyKind { None, Bare, Framed };
  enum class Outcome { Done, Broken, Refused };

  bool Open(bool mayLaunch);
  // Sends one message and reads its reply; reopens a broken pipe once.
  bool Exchange(const std::vector<uint8_t>& message, ReplyKind kind, std::vector<uint8_t>& replyBody);
  Outcome ExchangeOnce(const std::vector<uint8_t>& message, ReplyKind kind, std::vector<uint8_t>& replyBody);
  bool WriteAll(const uint8_t* bytes, size_t length);
  bool ReadExactly(uint8_t* bytes, size_t length);

  bool Call(SettingsCommand command, const void* body, size_t bodyLength, ReplyKind kind,
            std::vector<uint8_t>& replyBody);
  template <typename Record>
  bool GetRecord(SettingsCommand command, const void* body, size_t bodyLength, Record& record);
  bool GetFunctionBlock(SettingsCommand command, KeyCategory category, FunctionArrayBlock& block);
  bool SetFunctionBlock(SettingsCommand command, KeyCategory category, const FunctionArrayBlock& block);
  bool ResetFunctionBlock(SettingsCommand command, KeyCategory category, FunctionArrayBlock& block,
                          int32_t resetItem);
  bool SendHandleOnly(SettingsCommand command, uint64_t handle, size_t zeroBytesAfter = 0);

  HANDLE m_Pipe = INVALID_HANDLE_VALUE;
  bool m_ServiceStarted = false;
};

}  // namespace corv
