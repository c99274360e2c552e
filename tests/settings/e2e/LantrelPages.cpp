/*
 * Drives another window through Win32 messages and inspects the settings it saves as XML. Combo
 * box items and the mapping page are found by control ID under the main window. SavedFile caches a
 * file's bytes for repeated polling, SavedValue pulls one element's text out of such bytes, and
 * Hid2UserSettings builds a complete settings document as input.
 */
#include "tests/settings/e2e/LantrelPages.h"

#include <utility>

#include "tests/settings/e2e/LantrelProcess.h"
#include "tests/support/UserSettingsXml.h"
#include "tests/xml/TempFolder.h"

namespace corv::testing {

std::vector<std::wstring> ChooserItems(HWND main) {
  HWND chooser = GetDlgItem(main, kChooser);
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(chooser, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    // The reported length excludes the terminator, so 126 characters is the longest text copied;
    // longer items stay as empty strings, keeping list positions aligned with combo indexes.
    if (SendMessageW(chooser, CB_GETLBTEXTLEN, i, 0) < 127) {
      SendMessageW(chooser, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    }
    items.push_back(text);
  }
  return items;
}

namespace {

BOOL CALLBACK FindMappingPage(HWND child, LPARAM result) {
  if (GetDlgItem(child, 1071) && GetDlgItem(child, 1066)) {
    *reinterpret_cast<HWND*>(result) = child;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND OpenMappingPage(HWND main) {
  // Posting returns before the click is handled, hence the polling below.
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(1048, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(main, 1048)));
  HWND page = nullptr;
  WaitUntil([&] {
    EnumChildWindows(main, FindMappingPage, reinterpret_cast<LPARAM>(&page));
    return page && IsWindowVisible(page);
  }, 5000);
  return page && IsWindowVisible(page) ? page : nullptr;
}

SavedFile::SavedFile(std::wstring path) : path_(std::move(path)) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data)) seen_ = data.ftLastWriteTime;
  content_ = test::ReadFileBytes(path_);
}

const std::string& SavedFile::Now() {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data)) return content_;
  if (CompareFileTime(&data.ftLastWriteTime, &seen_) == 0) return content_;
  // The timestamp is taken before the read, so a write landing in between shows a newer time and
  // triggers a reread on the next call.
  seen_ = data.ftLastWriteTime;
  content_ = test::ReadFileBytes(path_);
  return content_;
}

std::string SavedValue(const std::string& file, const std::string& element) {
  const std::string open = "<" + element + ">";
  const size_t start = file.find(open);
  if (start == std::string::npos) return {};
  const size_t end = file.find("</" + element + ">", start);
  // For "<A>5</A>", start is 0 and end is 4, so one character is taken from offset 3.
  return end == std::string::npos ? std::string() : file.substr(start + open.size(), end - start - open.size());
}

std::string Hid2UserSettings(int hotkey0Function) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>" +
         Hid2DeviceElement(0x0003, KeyRecord("PData00", 1) + KeyRecord("PData01", 2) + KeyRecord("PData02", 3),
                           KeyRecord("KData00", hotkey0Function) + KeyRecord("KData01", 0) + KeyRecord("KData02", 0)) +
         "</Config>\n";
}

}  // namespace corv::testing
