/*
 * Keeps the token names in one constant table and searches it from the top by exact comparison.
 * The returned pointer refers to that static table, so it stays valid and the caller never frees
 * it.
 */
#include "service/keys/core/KeyNames.h"

namespace corv {
namespace {

constexpr KeyTokenKind P = KeyTokenKind::Plain;
constexpr KeyTokenKind M = KeyTokenKind::Modifier;
constexpr KeyTokenKind A = KeyTokenKind::Arrow;

// COMMAND and LWIN share code 91 but differ in who may use them. The Windows keys are Plain, so
// the players do not hold them as modifiers.
constexpr KeyToken kKeyNameTable[] = {
    {u"CTRL", 17, M, false},
    {u"SHIFT", 16, M, false},
    {u"ALT", 18, M, false},
    {u"COMMAND", 91, P, true},
    {u"SPACE", 32, P, false},
    {u"F1", 112, P, false},
    {u"F2", 113, P, false},
    {u"F3", 114, P, false},
    {u"F4", 115, P, false},
    {u"F5", 116, P, false},
    {u"F6", 117, P, false},
    {u"F7", 118, P, false},
    {u"F8", 119, P, false},
    {u"F9", 120, P, false},
    {u"F10", 121, P, false},
    {u"F11", 122, P, false},
    {u"F12", 123, P, false},
    {u"UP", 38, A, false},
    {u"DOWN", 40, A, false},
    {u"LEFT", 37, A, false},
    {u"RIGHT", 39, A, false},
    {u"DELETE", 46, P, false},
    {u"PAGE UP", 33, P, false},
    {u"PAGE DOWN", 34, P, false},
    {u"ESC", 27, P, false},
    {u"BACKSPACE", 8, P, false},
    {u"ENTER", 13, P, false},
    {u"INSERT", 45, P, false},
    {u"PRINT SCREEN", 44, P, false},
    {u"SCROLL LOCK", 145, P, false},
    {u"PAUSE BREAK", 19, P, false},
    {u"TAB", 9, P, false},
    {u"LWIN", 91, P, false},
    {u"RWIN", 92, P, false},
};

}  // namespace

const KeyToken* FindKeyToken(std::u16string_view name, bool withKeyStrokeOnly) {
  if (name.empty()) return nullptr;
  for (const KeyToken& token : kKeyNameTable) {
    if (token.Name == name) {
      // A barred name counts as unknown, so ScanKeyElements reads "{COMMAND}" in a dial text as
      // typed characters.
      if (token.KeyStrokeOnly && !withKeyStrokeOnly) return nullptr;
      return &token;
    }
  }
  return nullptr;
}

}  // namespace corv
