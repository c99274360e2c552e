/*
 * Holds the text rules of key-stroke editing: a press becomes a brace token, deletion removes a
 * token or one unit, and a dial text divides at an ampersand.
 */
#include "settings/core/KeyStrokeEditing.h"

#include "shared/core/KeyNames.h"

namespace corv {

KeyCapture CaptureKey(KeyMessage message, uint16_t virtualKey) {
  KeyCapture capture;
  if (message == KeyMessage::Other) return capture;
  const KeyToken* token = FindCapturedKeyToken(virtualKey);
  if (!token) return capture;
  capture.swallowed = true;
  // A release is swallowed with an empty token, so one stroke does not append twice.
  if (message == KeyMessage::Down) capture.token = u"{" + std::u16string(token->Name) + u"}";
  return capture;
}

std::u16string DeleteLastKeyElement(const std::u16string& text) {
  if (text.empty()) return text;
  if (text.back() != u'}') return text.substr(0, text.size() - 1);
  const size_t open = text.rfind(u'{');
  if (open == std::u16string::npos) return text;
  return text.substr(0, open);
}

DialKeyStrokeTexts SplitDialKeyStroke(const std::u16string& text) {
  // Later "&" characters stay in the clockwise part: "a&b&c" gives "a" and "b&c".
  const size_t split = text.find(u'&');
  if (split == std::u16string::npos) return {u"", text};
  return {text.substr(0, split), text.substr(split + 1)};
}

std::u16string JoinDialKeyStroke(const DialKeyStrokeTexts& texts) {
  return texts.counterClockwise + u"&" + texts.clockwise;
}

bool RefusedInDialText(char16_t typed) { return typed == u'&'; }

}  // namespace corv
