#include "service/keys/core/ProfileSelection.h"

namespace corv {
namespace {

// Simple case folding for the scripts whose upper and lower case differ by a
// fixed offset; enough for the paths of installed programs.
char16_t FoldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

}  // namespace

bool SamePath(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

int SelectProfileIndex(const ProfileList& profiles, std::u16string_view foregroundPath) {
  if (profiles.empty()) return -1;
  for (size_t i = 1; i < profiles.size(); ++i) {
    if (SamePath(profiles[i].ApplicationPath, foregroundPath)) return static_cast<int>(i);
  }
  return 0;
}

bool AdvanceDialMode(ApplicationProfile& profile, uint32_t dial, std::u16string* osdText) {
  const std::vector<KeyFunction>& records = profile.List(KeyCategory::Dial);
  if (dial > 1 || records.size() < (dial + 1) * 4) return false;
  uint32_t mode = profile.DialMode[dial] & 3;
  const KeyFunction* record = nullptr;
  for (int tries = 0; tries < 4; ++tries) {
    mode = (mode + 1) % 4;
    record = &records[dial * 4 + mode];
    if (record->FunctionCode != FUNC_NO_ACTION) break;
  }
  profile.DialMode[dial] = mode;
  switch (record->FunctionCode) {
    case FUNC_DIAL_WHEEL: *osdText = u"wheel"; return true;
    case FUNC_DIAL_ZOOM: *osdText = u"zoom"; return true;
    case FUNC_DIAL_BRUSH_ZOOM: *osdText = u"brushzoom"; return true;
    case FUNC_DIAL_KEYSTROKE: *osdText = record->KeyStroke; return true;
    default: return false;
  }
}

}  // namespace corv
