// The settings-link calls of the device mirrors and the main window, carried
// by the settings application's pipe client. Replies are taken into the
// mirror's blocks only when their length matches the count they state.
#pragma once

#include "settings/link/SettingsLinkClient.h"
#include "settings/core/SettingsLinkCalls.h"

namespace corv {

// Implements SettingsLinkCalls on top of one CSettingsLinkClient. Calls with fixed-size records,
// plain handles or the tablet count go straight to the client, while those with variable-length
// blocks go through the .cpp file, where the reply length is worked out. The object keeps no data
// besides the client reference, so link state such as an open pipe belongs to the client and is
// shared with whoever else uses it.
class LinkClientCalls : public SettingsLinkCalls {
 public:
  // Stores a reference without taking ownership, so the client must outlive this object.
  explicit LinkClientCalls(CSettingsLinkClient& client) : client_(client) {}

  // A result of 0 can mean either no tablets or a failed call, because the client reports both the
  // same way.
  uint32_t SendGetTabletCount() override { return client_.SendGetTabletCount(); }
  bool SendGetTabletHandle(uint64_t index, uint64_t& handle) override;
  // The record is both request and reply: its leading bytes must be filled before the call, and a
  // successful reply overwrites the whole record.
  bool SendGetTabletInfo(wire::TabletInfo& r) override { return client_.SendGetTabletInfo(r); }
  bool SendGetTabletCoreInfo(wire::TabletCoreInfo& r) override { return client_.SendGetTabletCoreInfo(r); }
  bool SendGetUserSettingPenInfo(wire::PenInfoRecord& r) override { return client_.SendGetUserSettingPenInfo(r); }
  // The service sends no answer to a set call, so true means that the request was written to the
  // pipe, not that the values were accepted.
  bool SendSetUserSettingPenInfo(const wire::PenInfoRecord& r) override {
    return client_.SendSetUserSettingPenInfo(r);
  }
  // The record goes out whole and, on success, comes back replaced by the service's reply.
  bool SendResetUserSettingPenInfo(wire::PenInfoRecord& r) override {
    return client_.SendResetUserSettingPenInfo(r);
  }
  bool SendGetUserSettingWorkAreaInfo(wire::WorkAreaRecord& r) override {
    return client_.SendGetUserSettingWorkAreaInfo(r);
  }
  bool SendSetUserSettingWorkAreaInfo(const wire::WorkAreaRecord& r) override {
    return client_.SendSetUserSettingWorkAreaInfo(r);
  }
  bool SendResetUserSettingWorkAreaInfo(wire::WorkAreaRecord& r) override {
    return client_.SendResetUserSettingWorkAreaInfo(r);
  }
  bool SendGetUserSettingScreenMapInfo(wire::ScreenMapRecord& r) override {
    return client_.SendGetUserSettingScreenMapInfo(r);
  }
  bool SendSetUserSettingScreenMapInfo(const wire::ScreenMapRecord& r) override {
    return client_.SendSetUserSettingScreenMapInfo(r);
  }
  bool SendResetUserSettingScreenMapInfo(wire::ScreenMapRecord& r) override {
    return client_.SendResetUserSettingScreenMapInfo(r);
  }
  // The record is const because this reset, unlike the pen, work area and screen map resets,
  // brings nothing back.
  bool SendResetUserSettingCalibration(const wire::CalibrationRecord& r) override {
    return client_.SendResetUserSettingCalibration(r);
  }
  bool SendSetUserSettingCalibration(const wire::CalibrationRecord& r) override {
    return client_.SendSetUserSettingCalibration(r);
  }
  bool SendGetUserSettingAppList(AppListBlock& block) override;
  bool SendSetUserSettingAppList(const AppListBlock& block) override;

  // The five names share one helper, and the block's category, not the name called, selects the
  // command. The caller must therefore pass a block of the category that the name states.
  bool SendGetUserSettingPenButtonData(FunctionArrayBlock& b) override { return Get(b); }
  bool SendGetUserSettingHotkeyData(FunctionArrayBlock& b) override { return Get(b); }
  bool SendGetUserSettingSoftkeyData(FunctionArrayBlock& b) override { return Get(b); }
  bool SendGetUserSettingDialData(FunctionArrayBlock& b) override { return Get(b); }
  bool SendGetUserSettingTouchData(FunctionArrayBlock& b) override { return Get(b); }
  bool SendSetUserSettingPenButtonData(const FunctionArrayBlock& b) override { return Set(b); }
  bool SendSetUserSettingHotkeyData(const FunctionArrayBlock& b) override { return Set(b); }
  bool SendSetUserSettingSoftkeyData(const FunctionArrayBlock& b) override { return Set(b); }
  bool SendSetUserSettingDialData(const FunctionArrayBlock& b) override { return Set(b); }
  bool SendSetUserSettingTouchData(const FunctionArrayBlock& b) override { return Set(b); }
  // The item number is handed on as it is; on success the block takes the elements of the reply.
  bool SendResetUserSettingPenButtonData(FunctionArrayBlock& b, int32_t item) override { return Reset(b, item); }
  bool SendResetUserSettingHotkeyData(FunctionArrayBlock& b, int32_t item) override { return Reset(b, item); }
  bool SendResetUserSettingSoftkeyData(FunctionArrayBlock& b, int32_t item) override { return Reset(b, item); }
  bool SendResetUserSettingDialData(FunctionArrayBlock& b, int32_t item) override { return Reset(b, item); }
  bool SendResetUserSettingTouchData(FunctionArrayBlock& b, int32_t item) override { return Reset(b, item); }

  bool SendGetCapturedWorkArea(wire::CapturedAreaRecord& r) override { return client_.SendGetCapturedWorkArea(r); }
  bool SendSaveUserSetting(uint64_t handle) override { return client_.SendSaveUserSetting(handle); }
  bool SendBeginWorkAreaCapture(uint64_t handle) override { return client_.SendBeginWorkAreaCapture(handle); }
  bool SendBeginCalibration(uint64_t handle) override { return client_.SendBeginCalibration(handle); }
  bool SendGetFineModeRect(wire::FineModeRects& rects) override;

 private:
  bool Get(FunctionArrayBlock& block);
  bool Set(const FunctionArrayBlock& block);
  bool Reset(FunctionArrayBlock& block, int32_t resetItem);

  // Not owned: this class neither opens nor closes the pipe.
  CSettingsLinkClient& client_;
};

}  // namespace corv
