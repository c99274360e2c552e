#include "settings/core/SettingsLinkCalls.h"

namespace corv {

bool SettingsLinkCalls::SendGetCategory(FunctionArrayBlock& block) {
  switch (block.Category()) {
    case KeyCategory::PenButton:
      return SendGetUserSettingPenButtonData(block);
    case KeyCategory::Hotkey:
      return SendGetUserSettingHotkeyData(block);
    case KeyCategory::Softkey:
      return SendGetUserSettingSoftkeyData(block);
    case KeyCategory::Dial:
      return SendGetUserSettingDialData(block);
    case KeyCategory::Touch:
      return SendGetUserSettingTouchData(block);
  }
  return false;
}

bool SettingsLinkCalls::SendSetCategory(const FunctionArrayBlock& block) {
  switch (block.Category()) {
    case KeyCategory::PenButton:
      return SendSetUserSettingPenButtonData(block);
    case KeyCategory::Hotkey:
      return SendSetUserSettingHotkeyData(block);
    case KeyCategory::Softkey:
      return SendSetUserSettingSoftkeyData(block);
    case KeyCategory::Dial:
      return SendSetUserSettingDialData(block);
    case KeyCategory::Touch:
      return SendSetUserSettingTouchData(block);
  }
  return false;
}

bool SettingsLinkCalls::SendResetCategory(FunctionArrayBlock& block, int32_t resetItem) {
  switch (block.Category()) {
    case KeyCategory::PenButton:
      return SendResetUserSettingPenButtonData(block, resetItem);
    case KeyCategory::Hotkey:
      return SendResetUserSettingHotkeyData(block, resetItem);
    case KeyCategory::Softkey:
      return SendResetUserSettingSoftkeyData(block, resetItem);
    case KeyCategory::Dial:
      return SendResetUserSettingDialData(block, resetItem);
    case KeyCategory::Touch:
      return SendResetUserSettingTouchData(block, resetItem);
  }
  return false;
}

}  // namespace corv
