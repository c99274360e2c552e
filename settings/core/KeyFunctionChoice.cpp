#include "settings/core/KeyFunctionChoice.h"

#include <cstring>

#include "settings/core/FunctionCodeTable.h"
#include "shared/core/WireText.h"

namespace corv {

namespace {

// Elements sit unaligned behind the 16-byte header: reached by offset.
uint8_t* KeyFunctionBytes(FunctionArrayBlock& block, size_t index) {
  switch (block.Category()) {
    case KeyCategory::Dial: {
      uint8_t* group = block.Element(index / 4);
      return group ? group + (index % 4) * sizeof(wire::KeyFunction) : nullptr;
    }
    case KeyCategory::Touch: {
      uint8_t* touch = block.Element(index);
      return touch ? touch + offsetof(wire::TouchFunction, Function) : nullptr;
    }
    default:
      return block.Element(index);
  }
}

// A page without the dialog keeps the text empty.
bool OpenDialog(const KeyTextDialog& dialog, const void* field, size_t units, std::u16string& text) {
  if (!dialog) {
    text.clear();
    return true;
  }
  text = ReadWireText(field, units);
  return dialog(text);
}

}  // namespace

std::optional<wire::KeyFunction> KeyFunctionOfKey(const FunctionArrayBlock& block, size_t index) {
  const uint8_t* bytes = KeyFunctionBytes(const_cast<FunctionArrayBlock&>(block), index);
  if (!bytes) return std::nullopt;
  wire::KeyFunction record;
  std::memcpy(&record, bytes, sizeof record);
  return record;
}

bool WriteKeyFunctionOfKey(FunctionArrayBlock& block, size_t index, const wire::KeyFunction& record) {
  uint8_t* bytes = KeyFunctionBytes(block, index);
  if (!bytes) return false;
  std::memcpy(bytes, &record, sizeof record);
  return true;
}

std::u16string CutKeyFunctionText(const std::u16string& text, size_t units) {
  const size_t limit = units > 0 ? units - 1 : 0;
  if (text.size() <= limit) return text;
  size_t cut = limit;
  for (bool moved = true; moved && cut > 0;) {
    moved = false;
    // Inside a token: a "{" before the cut closed by a "}" at or after it
    // (with no other "{" in between).
    const size_t open = text.rfind(u'{', cut - 1);
    if (open != std::u16string::npos) {
      const size_t close = text.find(u'}', open);
      const size_t nextOpen = text.find(u'{', open + 1);
      if (close != std::u16string::npos && close >= cut && (nextOpen == std::u16string::npos || close < nextOpen)) {
        cut = open;
        moved = true;
        continue;
      }
    }
    // The dividing "&" as the last unit would keep the first part and lose
    // the second (for a pressed key, the keys that release it).
    if (text[cut - 1] == u'&' && text.find(u'&') == cut - 1) {
      --cut;
      moved = true;
    }
  }
  return text.substr(0, cut);
}

KeyChoiceResult ApplyKeyFunctionChoice(SettingsLinkCalls& link, uint64_t tabletHandle,
                                       FunctionArrayBlock& block, size_t index, uint32_t command,
                                       const KeyChoiceDialogs& dialogs) {
  const std::optional<wire::KeyFunction> stored = KeyFunctionOfKey(block, index);
  if (!stored) return KeyChoiceResult::Unchanged;

  const uint32_t code = FunctionCodeForCommand(command);
  wire::KeyFunction record{};
  record.FunctionCode = code;
  std::u16string text;
  switch (code) {
    case FUNC_KEYSTROKE:
    case FUNC_DIAL_KEYSTROKE: {
      const KeyTextDialog& dialog = code == FUNC_KEYSTROKE ? dialogs.keyStroke : dialogs.dialKeyStroke;
      if (!OpenDialog(dialog, stored->KeyStroke, kKeyStrokeUnits, text)) return KeyChoiceResult::Unchanged;
      WriteWireText(record.KeyStroke, kKeyStrokeUnits, CutKeyFunctionText(text, kKeyStrokeUnits));
      break;
    }
    case FUNC_RUN:
      if (!OpenDialog(dialogs.appPath, stored->AppPath, kAppPathUnits, text)) return KeyChoiceResult::Unchanged;
      // A cut path names another file, and an empty one would ask the shell
      // to open nothing: neither is stored.
      if (text.empty() || text.size() >= kAppPathUnits) return KeyChoiceResult::Unchanged;
      WriteWireText(record.AppPath, kAppPathUnits, text);
      break;
    case FUNC_DEFAULT:
      block.SetTabletHandle(tabletHandle);
      link.SendResetCategory(block, static_cast<int32_t>(index));
      link.SendSaveUserSetting(tabletHandle);
      return KeyChoiceResult::Restored;
    default:
      break;
  }
  WriteKeyFunctionOfKey(block, index, record);
  block.SetTabletHandle(tabletHandle);
  link.SendSetCategory(block);
  link.SendSaveUserSetting(tabletHandle);
  return KeyChoiceResult::Stored;
}

}  // namespace corv
