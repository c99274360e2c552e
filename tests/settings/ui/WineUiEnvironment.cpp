/*
 * Prepares what the window tests share for a whole run: a namespace-scope initializer registers
 * the environment with GoogleTest, which then owns the object and calls its set-up and tear-down
 * around the tests.
 */
#include "WineUiEnvironment.h"

#include <windows.h>
#include <commctrl.h>

#include "settings/ui/UiText.h"
#include "settings/ui/skin/PictureCache.h"
#include "settings/ui/skin/PngResource.h"

namespace corv::test {

void WineUiEnvironment::SetUp() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  gdiplus_ = new ui::GdiplusSession;
  ui::ChooseLanguageFile(ui::AppFolder(), 1033);
}

void WineUiEnvironment::TearDown() {
  ui::StopMakingAhead();
  delete gdiplus_;
  gdiplus_ = nullptr;
}

namespace {
::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new WineUiEnvironment);
}  // namespace

}  // namespace corv::test
