// The settings application's life: single instance, GDI+, the two shared
// fonts, then the main dialog until the user chooses "exit" in the tray menu.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "settings/ui/GdiObject.h"
#include "settings/ui/GdiplusSession.h"

namespace corv {

class CLantrelApp {
 public:
  // The whole life of the program; false in every case, as the process ends
  // after it.
  bool InitInstance(const wchar_t* commandLine);
  // Releases what InitInstance acquired; the process exit code.
  int ExitInstance();

  // True for the first copy (which then registers the window class
  // "Lantrel"); a later copy asks the running one to show itself.
  bool EnsureSingleInstance();
  void CreateUiFonts();

  HFONT MediumFont() const { return mediumFont_.Get(); }
  HFONT LargeFont() const { return largeFont_.Get(); }

 private:
  std::unique_ptr<ui::GdiplusSession> gdiplus_;
  ui::OwnedFont mediumFont_;
  ui::OwnedFont largeFont_;
  HANDLE singleInstanceMutex_ = nullptr;
  bool socketsStarted_ = false;
};

CLantrelApp& TheApp();
HFONT MediumFont();
HFONT LargeFont();

}  // namespace corv
