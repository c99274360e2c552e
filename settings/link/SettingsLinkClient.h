// The settings application's end of the settings pipe: one call per command.
// Each call sends the request built from the caller's record or block and, for
// a command that has a reply, reads that reply before it returns.
//
// Records and blocks carry the tablet handle in their first eight bytes; some
// replies write 0 there, so callers write their tablet's handle into the
// record before every call.
//
// Growable blocks (the AppListBlock and the five FunctionArrayBlocks) are byte
// vectors: a FunctionArrayHeader or AppListHeader followed by the elements. A
// call that reads a block enlarges it when the reply does not fit.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "shared/core/KeyFunction.h"
#include "shared/core/SettingsLink.h"

namespace corv {

// Starts the service from the settings application's own folder.
void LaunchDriverService();

class CSettingsLinkClient {
 public:
  using Block = std::vector<uint8_t>;

  CSettingsLinkClient();
  ~CSettingsLinkClient();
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

  // A new block with room for its header and one element, naming a tablet
  // and a profile.
  static Block NewFunctionBlock(KeyCategory category, uint64_t handle, uint32_t profileIndex);
  static Block NewAppListBlock(uint64_t handle);

  // 0 when the service cannot be reached.
  uint32_t SendGetTabletCount();
  // The handle of the tablet at `tabletIndex`; 0 when there is none.
  uint64_t SendGetTabletHandle(uint64_t tabletIndex);

  // Every call returns whether the request was sent and, for a command that
  // has a reply, its reply read; a failed call leaves the record as it was.
  bool SendGetTabletInfo(wire::TabletInfo& record);
  bool SendGetTabletCoreInfo(wire::TabletCoreInfo& record);
  bool SendGetUserSettingPenInfo(wire::PenInfoRecord& record);
  bool SendSetUserSettingPenInfo(const wire::PenInfoRecord& record);
  bool SendResetUserSettingPenInfo(wire::PenInfoRecord& record);
  bool SendGetUserSettingWorkAreaInfo(wire::WorkAreaRecord& record);
  bool SendSetUserSettingWorkAreaInfo(const wire::WorkAreaRecord& record);
  bool SendResetUserSettingWorkAreaInfo(wire::WorkAreaRecord& record);
  bool SendGetUserSettingScreenMapInfo(wire::ScreenMapRecord& record);
  bool SendSetUserSettingScreenMapInfo(const wire::ScreenMapRecord& record);
  bool SendResetUserSettingScreenMapInfo(wire::ScreenMapRecord& record);
  bool SendResetUserSettingCalibration(const wire::CalibrationRecord& record);
  bool SendSetUserSettingCalibration(const wire::CalibrationRecord& record);

  bool SendGetUserSettingAppList(Block& block);
  bool SendSetUserSettingAppList(const Block& block);

  bool SendGetUserSettingPenButtonData(Block& block);
  bool SendSetUserSettingPenButtonData(const Block& block);
  bool SendResetUserSettingPenButtonData(Block& block, int32_t resetItem);
  bool SendGetUserSettingHotkeyData(Block& block);
  bool SendSetUserSettingHotkeyData(const Block& block);
  bool SendResetUserSettingHotkeyData(Block& block, int32_t resetItem);
  bool SendGetUserSettingSoftkeyData(Block& block);
  bool SendSetUserSettingSoftkeyData(const Block& block);
  bool SendResetUserSettingSoftkeyData(Block& block, int32_t resetItem);
  bool SendGetUserSettingDialData(Block& block);
  bool SendSetUserSettingDialData(const Block& block);
  bool SendResetUserSettingDialData(Block& block, int32_t resetItem);
  bool SendGetUserSettingTouchData(Block& block);
  bool SendSetUserSettingTouchData(const Block& block);
  bool SendResetUserSettingTouchData(Block& block, int32_t resetItem);

  bool SendGetCapturedWorkArea(wire::CapturedAreaRecord& record);
  bool SendBeginWorkAreaCapture(uint64_t handle);
  bool SendBeginCalibration(uint64_t handle);
  bool SendSaveUserSetting(uint64_t handle);
  bool SendGetFineModeRect(wire::FineModeRects& rects);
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
  bool GetFunctionBlock(SettingsCommand command, KeyCategory category, Block& block);
  bool SetFunctionBlock(SettingsCommand command, KeyCategory category, const Block& block);
  bool ResetFunctionBlock(SettingsCommand command, Block& block, int32_t resetItem);
  bool SendHandleOnly(SettingsCommand command, uint64_t handle, size_t zeroBytesAfter = 0);

  HANDLE m_Pipe = INVALID_HANDLE_VALUE;
  bool m_ServiceStarted = false;
};

}  // namespace corv
