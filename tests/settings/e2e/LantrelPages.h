// What end-to-end tests of Lantrel's pages share: the tablet chooser's lines,
// the mapping page opened by its button, the user settings file as the
// service last saved it, and a user settings file to start the service with.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace corv::testing {

inline constexpr int kChooser = 1176;

// The lines of the main window's tablet chooser.
std::vector<std::wstring> ChooserItems(HWND main);

// The mapping page, shown by its button; null when it does not come.
HWND OpenMappingPage(HWND main);

// The user file as the service last saved it. The file is read only after
// its write time changed: an open handle would make the service's next save
// (a new file swapped in) fail. A save renames a complete file into place, so
// a changed write time means a whole file.
class SavedFile {
 public:
  // Made before the test changes anything, while no save runs.
  explicit SavedFile(std::wstring path);
  const std::string& Now();

 private:
  std::wstring path_;
  FILETIME seen_{};
  std::string content_;
};

// The element's text in the file's text; empty when it has none.
std::string SavedValue(const std::string& file, const std::string& element);

// A user settings file for the hid2 model: pen mode, the whole desktop, and
// express key 0 running `hotkey0Function` (the other keys nothing).
std::string Hid2UserSettings(int hotkey0Function);

}  // namespace corv::testing
