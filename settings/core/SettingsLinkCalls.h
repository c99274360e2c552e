// The settings application's side of the settings link as its users see it:
// one call per command. Each call sends a request built from the record or
// block it is given and, for commands that have a reply, reads the reply
// into that record before it returns.
//
// A call returns false when the request could not be written, the reply
// was not read in full, or it was shorter than the record or than the count
// its block states; the record then keeps every byte it held, as it does
// when the link is broken. The tablet handle is taken from the record's first eight
// bytes, so callers write their mirror's handle there first.
#pragma once

#include <cstdint>

#include "settings/core/AppListBlock.h"
#include "settings/core/FunctionArrayBlock.h"
#include "shared/core/SettingsLink.h"

namespace corv {

class SettingsLinkCalls {
 public:
  virtual ~SettingsLinkCalls() = default;

  // 0 when the reply cannot be read.
  virtual uint32_t SendGetTabletCount() = 0;
  // The handle of the tablet at `index`; 0 when there is no such tablet.
  virtual bool SendGetTabletHandle(uint64_t index, uint64_t& handle) = 0;

  virtual bool SendGetTabletInfo(wire::TabletInfo& info) = 0;
  virtual bool SendGetTabletCoreInfo(wire::TabletCoreInfo& info) = 0;

  virtual bool SendGetUserSettingPenInfo(wire::PenInfoRecord& record) = 0;
  virtual bool SendSetUserSettingPenInfo(const wire::PenInfoRecord& record) = 0;
  virtual bool SendResetUserSettingPenInfo(wire::PenInfoRecord& record) = 0;

  virtual bool SendGetUserSettingWorkAreaInfo(wire::WorkAreaRecord& record) = 0;
  virtual bool SendSetUserSettingWorkAreaInfo(const wire::WorkAreaRecord& record) = 0;
  virtual bool SendResetUserSettingWorkAreaInfo(wire::WorkAreaRecord& record) = 0;

  virtual bool SendGetUserSettingScreenMapInfo(wire::ScreenMapRecord& record) = 0;
  virtual bool SendSetUserSettingScreenMapInfo(const wire::ScreenMapRecord& record) = 0;
  virtual bool SendResetUserSettingScreenMapInfo(wire::ScreenMapRecord& record) = 0;

  virtual bool SendResetUserSettingCalibration(const wire::CalibrationRecord& record) = 0;
  virtual bool SendSetUserSettingCalibration(const wire::CalibrationRecord& record) = 0;

  virtual bool SendGetUserSettingAppList(AppListBlock& block) = 0;
  virtual bool SendSetUserSettingAppList(const AppListBlock& block) = 0;

  // Key categories: the block's Category() must match the call.
  virtual bool SendGetUserSettingPenButtonData(FunctionArrayBlock& block) = 0;
  virtual bool SendGetUserSettingHotkeyData(FunctionArrayBlock& block) = 0;
  virtual bool SendGetUserSettingSoftkeyData(FunctionArrayBlock& block) = 0;
  virtual bool SendGetUserSettingDialData(FunctionArrayBlock& block) = 0;
  virtual bool SendGetUserSettingTouchData(FunctionArrayBlock& block) = 0;

  virtual bool SendSetUserSettingPenButtonData(const FunctionArrayBlock& block) = 0;
  virtual bool SendSetUserSettingHotkeyData(const FunctionArrayBlock& block) = 0;
  virtual bool SendSetUserSettingSoftkeyData(const FunctionArrayBlock& block) = 0;
  virtual bool SendSetUserSettingDialData(const FunctionArrayBlock& block) = 0;
  virtual bool SendSetUserSettingTouchData(const FunctionArrayBlock& block) = 0;

  // resetItem: the element to restore, -1 for all. The reply (the whole
  // category) replaces the block.
  virtual bool SendResetUserSettingPenButtonData(FunctionArrayBlock& block, int32_t resetItem) = 0;
  virtual bool SendResetUserSettingHotkeyData(FunctionArrayBlock& block, int32_t resetItem) = 0;
  virtual bool SendResetUserSettingSoftkeyData(FunctionArrayBlock& block, int32_t resetItem) = 0;
  virtual bool SendResetUserSettingDialData(FunctionArrayBlock& block, int32_t resetItem) = 0;
  virtual bool SendResetUserSettingTouchData(FunctionArrayBlock& block, int32_t resetItem) = 0;

  virtual bool SendGetCapturedWorkArea(wire::CapturedAreaRecord& record) = 0;
  virtual bool SendSaveUserSetting(uint64_t tabletHandle) = 0;
  virtual bool SendBeginWorkAreaCapture(uint64_t tabletHandle) = 0;
  virtual bool SendBeginCalibration(uint64_t tabletHandle) = 0;

  // Both rectangles of fine mode as the service computed them.
  virtual bool SendGetFineModeRect(wire::FineModeRects& rects) = 0;

  // The category calls above chosen by the block's category
  // (CategoryRequestsOf).
  bool SendGetCategory(FunctionArrayBlock& block);
  bool SendSetCategory(const FunctionArrayBlock& block);
  bool SendResetCategory(FunctionArrayBlock& block, int32_t resetItem);
};

// The requests of one key category: its commands and the calls that send
// them.
struct CategoryRequests {
  KeyCategory category;
  SettingsCommand get;
  SettingsCommand set;
  SettingsCommand reset;
  bool (SettingsLinkCalls::*sendGet)(FunctionArrayBlock&);
  bool (SettingsLinkCalls::*sendSet)(const FunctionArrayBlock&);
  bool (SettingsLinkCalls::*sendReset)(FunctionArrayBlock&, int32_t);
};

// Null for a value that is no category.
const CategoryRequests* CategoryRequestsOf(KeyCategory category);

}  // namespace corv
