#include "settings/ui/UiText.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "settings/core/LanguageTable.h"
#include "shared/win/ProgramFolder.h"
#include "shared/win/WideText.h"

namespace corv::ui {

namespace {

wchar_t g_LanguageFile[kMaxPathUnits] = {};

struct UiTextEntry {
  std::wstring key;
  std::wstring text;
};

// The sections of the chosen file read so far, by the name they were asked
// for: each is read once, as one lookup costs about as much as reading a
// whole section.
std::map<std::wstring, std::vector<UiTextEntry>>& ReadSections() {
  static std::map<std::wstring, std::vector<UiTextEntry>> sections;
  return sections;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

std::wstring Trimmed(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::wstring(text);
}

// One "key=value" line of a section as the profile lookup gives the value:
// blanks around both taken off, one pair of enclosing quotes removed.
std::optional<UiTextEntry> ParseLine(std::wstring_view line) {
  const size_t equals = line.find(L'=');
  if (equals == std::wstring_view::npos) return std::nullopt;
  UiTextEntry entry{Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1))};
  std::wstring& text = entry.text;
  if (text.size() >= 2 && (text.front() == L'"' || text.front() == L'\'') && text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  return entry;
}

std::vector<UiTextEntry> ReadSection(const wchar_t* section) {
  // The whole section: "key=value" strings, each ended by a NUL, the list by
  // a second one; a section that does not fit is asked for again with room.
  std::vector<wchar_t> buffer(8192);
  DWORD length = 0;
  for (;;) {
    length = GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()), g_LanguageFile);
    if (length + 2 < buffer.size() || buffer.size() >= (1u << 20)) break;
    buffer.resize(buffer.size() * 2);
  }
  std::vector<UiTextEntry> entries;
  for (size_t at = 0; at < length && buffer[at] != 0;) {
    const std::wstring_view line(&buffer[at]);
    if (std::optional<UiTextEntry> entry = ParseLine(line)) entries.push_back(std::move(*entry));
    at += line.size() + 1;
  }
  return entries;
}

}  // namespace

const wchar_t* LanguageFile() { return g_LanguageFile; }

void ChooseLanguageFile(const std::wstring& appFolder) {
  ChooseLanguageFile(appFolder, GetUserDefaultUILanguage());
}

void ChooseLanguageFile(const std::wstring& appFolder, uint16_t uiLanguage) {
  char16_t path[kMaxPathUnits];
  const std::u16string_view folder(Utf16(appFolder.c_str()), appFolder.size());
  FormatLanguageFilePath(folder, uiLanguage, path);  // an overlong path stays empty
  for (size_t i = 0; i < kMaxPathUnits; ++i) {
    g_LanguageFile[i] = static_cast<wchar_t>(path[i]);
    if (!path[i]) break;
  }
  ReadSections().clear();
}

std::wstring LoadUiText(const wchar_t* section, const wchar_t* key) {
  if (!g_LanguageFile[0] || !section || !key) return std::wstring();
  auto read = ReadSections().find(section);
  if (read == ReadSections().end()) read = ReadSections().emplace(section, ReadSection(section)).first;
  // Keys match whatever their case; the first line of a key counts.
  for (const UiTextEntry& entry : read->second) {
    if (CompareStringOrdinal(entry.key.c_str(), static_cast<int>(entry.key.size()), key, -1, TRUE) == CSTR_EQUAL)
      return entry.text.substr(0, kUiTextUnits - 1);
  }
  return std::wstring();
}

std::wstring AppFolder() { return ProgramFolder(); }

}  // namespace corv::ui
