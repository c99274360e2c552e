/*
 * Copies key functions between their strings and the fixed-size records, the touch form being the
 * wire form plus a name. SplitToggle is not carried, so a round trip leaves it at 0.
 */
#include "service/keys/core/KeyFunctionRecord.h"

#include <cstring>

namespace corv {
namespace {

template <size_t N>
void CopyText(const std::u16string& text, char16_t (&field)[N]) {
  // N counts the terminator: with N = 8, a text of 10 units is cut to 7 and field[7] holds the
  // NUL.
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < n; ++i) field[i] = text[i];
  field[n] = 0;
}

template <size_t N>
std::u16string ReadText(const char16_t (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return std::u16string(field, n);
}

}  // namespace

wire::KeyFunction KeyFunctionToWire(const KeyFunction& function) {
  wire::KeyFunction record;
  // Clears what the copies below do not reach, such as the tail behind a short text, so no stack
  // contents go out.
  std::memset(&record, 0, sizeof(record));
  record.FunctionCode = static_cast<uint32_t>(function.FunctionCode);
  CopyText(function.KeyStroke, record.KeyStroke);
  CopyText(function.AppPath, record.AppPath);
  return record;
}

KeyFunction KeyFunctionFromWire(const wire::KeyFunction& record) {
  KeyFunction function;
  function.FunctionCode = static_cast<int32_t>(record.FunctionCode);
  function.KeyStroke = ReadText(record.KeyStroke);
  function.AppPath = ReadText(record.AppPath);
  return function;
}

wire::TouchFunction KeyFunctionToRecord(const KeyFunction& function) {
  wire::TouchFunction record;
  std::memset(&record, 0, sizeof(record));
  CopyText(function.TouchName, record.TouchName);
  record.Function = KeyFunctionToWire(function);
  return record;
}

KeyFunction KeyFunctionFromRecord(const wire::TouchFunction& record) {
  KeyFunction function = KeyFunctionFromWire(record.Function);
  function.TouchName = ReadText(record.TouchName);
  return function;
}

}  // namespace corv
