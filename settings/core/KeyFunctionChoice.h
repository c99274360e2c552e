// What a key page does when the user chooses a command from a key's function
// menu: the dialog the code asks for, the record it builds, the requests it
// sends. One procedure for the pen buttons and every key tab; the page says
// which dialogs its row offers and shows the key again afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "settings/core/FunctionArrayBlock.h"
#include "settings/core/SettingsLinkCalls.h"
#include "shared/core/KeyFunction.h"

namespace corv {

// A dialog opened modally with the key's stored text; true (OK) with the new
// text in its argument. An empty function: the page offers no dialog for that
// code and the record keeps an empty text.
using KeyTextDialog = std::function<bool(std::u16string& text)>;

struct KeyChoiceDialogs {
  KeyTextDialog keyStroke;      // FUNC_KEYSTROKE
  KeyTextDialog dialKeyStroke;  // FUNC_DIAL_KEYSTROKE
  KeyTextDialog appPath;        // FUNC_RUN
};

enum class KeyChoiceResult {
  Stored,     // the new record was sent with the whole block and saved
  Restored,   // the key's default was asked for and saved
  Unchanged,  // cancelled, refused, or no such key: nothing sent
};

// The key function of key `index` of a block: KeyFunction i for pen buttons,
// express keys and soft keys, mode i mod 4 of dial i / 4, the function inside
// touch key i. Empty when the block does not hold that key.
std::optional<wire::KeyFunction> KeyFunctionOfKey(const FunctionArrayBlock& block, size_t index);
// Writes over that key function (a touch key keeps its name); false when the
// block does not hold the key.
bool WriteKeyFunctionOfKey(FunctionArrayBlock& block, size_t index, const wire::KeyFunction& record);

// The longest head of `text` that fits a field of `units` units with its NUL,
// never ending inside a "{TOKEN}" nor right after the "&" that divides the
// text (whose second part would be lost).
std::u16string CutKeyFunctionText(const std::u16string& text, size_t units);

// Applies `command` to key `index` of `block` (one category of one profile of
// the tablet `tabletHandle`).
KeyChoiceResult ApplyKeyFunctionChoice(SettingsLinkCalls& link, uint64_t tabletHandle,
                                       FunctionArrayBlock& block, size_t index, uint32_t command,
                                       const KeyChoiceDialogs& dialogs);

}  // namespace corv
