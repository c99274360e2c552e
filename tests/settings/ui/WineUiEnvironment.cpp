#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "settings/ui/skin/PngResource.h"
#include "settings/ui/UiText.h"

namespace {

class WineUiEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    gdiplus_ = new corv::ui::GdiplusSession;
    corv::ui::ChooseLanguageFile(corv::ui::AppFolder(), 1033);
  }
  void TearDown() override { delete gdiplus_; }

 private:
  corv::ui::GdiplusSession* gdiplus_ = nullptr;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WineUiEnvironment);

}  // namespace
