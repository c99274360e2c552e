#include "settings/ui/UiText.h"

#include "settings/core/LanguageTable.h"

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
  const std::u16string_view folder(reinterpret_cast<const char16_t*>(appFolder.data()), appFolder.size());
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

std::wstring AppFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  std::wstring folder(path, length);
  const size_t slash = folder.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

}  // namespace corv::ui
