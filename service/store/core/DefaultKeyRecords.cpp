/*
 * Copies factory values over key records at the same index in a second list, leaving the list's
 * length and the records' other fields as they are.
 */
#include "service/store/core/DefaultKeyRecords.h"

namespace corv {

namespace {

void TakeDefault(const KeyFunction& factory, KeyCategory category, KeyFunction& record) {
  record.FunctionCode = factory.FunctionCode;
  record.KeyStroke = factory.KeyStroke;
  record.AppPath = factory.AppPath;
  if (category == KeyCategory::Touch) record.TouchName = factory.TouchName;
}

}  // namespace

bool ApplyDefaultKeyRecords(const std::vector<KeyFunction>& defaults, KeyCategory category, int32_t resetItem,
                            std::vector<KeyFunction>& list) {
  if (resetItem == -1) {
    bool restored = false;
    for (size_t i = 0; i < list.size() && i < defaults.size(); ++i) {
      TakeDefault(defaults[i], category, list[i]);
      restored = true;
    }
    return restored;
  }
  // The value -1 is handled above, so this stops the remaining negatives before the cast to size_t
  // would turn them into huge indexes.
  if (resetItem < 0) return false;
  size_t item = static_cast<size_t>(resetItem);
  if (item >= list.size() || item >= defaults.size()) return false;
  TakeDefault(defaults[item], category, list[item]);
  return true;
}

}  // namespace corv
