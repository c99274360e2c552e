/*
 * Routes a get, set or reset of key functions to the call that matches the block's category. The
 * category methods look up the block's row in a constant table and call through the member pointer
 * found there. A category without a row makes them return false with nothing sent.
 */
#include "settings/core/SettingsLinkCalls.h"

namespace corv {

namespace {

using C = SettingsCommand;
using L = SettingsLinkCalls;

// Values follow the field order of CategoryRequests. The three commands share one type, so
// swapping two would still compile. The pointers name virtual members, so a call through them
// reaches the derived class's override.
constexpr CategoryRequests kCategoryRequests[] = {
    {KeyCategory::PenButton, C::GetUserSettingPenButtonData, C::SetUserSettingPenButtonData,
     C::ResetUserSettingPenButtonData, &L::SendGetUserSettingPenButtonData,
     &L::SendSetUserSettingPenButtonData, &L::SendResetUserSettingPenButtonData},
    {KeyCategory::Hotkey, C::GetUserSettingHotkeyData, C::SetUserSettingHotkeyData,
     C::ResetUserSettingHotkeyData, &L::SendGetUserSettingHotkeyData,
     &L::SendSetUserSettingHotkeyData, &L::SendResetUserSettingHotkeyData},
    {KeyCategory::Softkey, C::GetUserSettingSoftkeyData, C::SetUserSettingSoftkeyData,
     C::ResetUserSettingSoftkeyData, &L::SendGetUserSettingSoftkeyData,
     &L::SendSetUserSettingSoftkeyData, &L::SendResetUserSettingSoftkeyData},
    {KeyCategory::Dial, C::GetUserSettingDialData, C::SetUserSettingDialData,
     C::ResetUserSettingDialData, &L::SendGetUserSettingDialData, &L::SendSetUserSettingDialData,
     &L::SendResetUserSettingDialData},
    {KeyCategory::Touch, C::GetUserSettingTouchData, C::SetUserSettingTouchData,
     C::ResetUserSettingTouchData, &L::SendGetUserSettingTouchData,
     &L::SendSetUserSettingTouchData, &L::SendResetUserSettingTouchData},
};

}  // namespace

// The result points into the static table and stays valid while the program runs.
const CategoryRequests* CategoryRequestsOf(KeyCategory category) {
  for (const CategoryRequests& row : kCategoryRequests)
    if (row.category == category) return &row;
  return nullptr;
}

bool SettingsLinkCalls::SendGetCategory(FunctionArrayBlock& block) {
  const CategoryRequests* row = CategoryRequestsOf(block.Category());
  // A null row stops at the &&. The parentheses around ->* are needed because a call binds
  // tighter.
  return row && (this->*row->sendGet)(block);
}

bool SettingsLinkCalls::SendSetCategory(const FunctionArrayBlock& block) {
  const CategoryRequests* row = CategoryRequestsOf(block.Category());
  return row && (this->*row->sendSet)(block);
}

// resetItem is handed on without a range check.
bool SettingsLinkCalls::SendResetCategory(FunctionArrayBlock& block, int32_t resetItem) {
  const CategoryRequests* row = CategoryRequestsOf(block.Category());
  return row && (this->*row->sendReset)(block, resetItem);
}

}  // namespace corv
