#include "settings/ui/UiText.h"

#include "settings/core/LanguageTable.h"
#include "shared/win/ProgramFolder.h"
#include "shared/win/WideText.h"

namespace corv::ui {

namespace {
wchar_t g_LanguageFile[kMaxPathUnits] = {};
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
}

std::wstring LoadUiText(const wchar_t* section, const wchar_t* key) {
  wchar_t buffer[kUiTextUnits] = {};
  if (!g_LanguageFile[0]) return std::wstring();
  GetPrivateProfileStringW(section, key, L"", buffer, kUiTextUnits, g_LanguageFile);
  buffer[kUiTextUnits - 1] = 0;
  return std::wstring(buffer);
}

std::wstring AppFolder() { return ProgramFolder(); }

}  // namespace corv::ui
