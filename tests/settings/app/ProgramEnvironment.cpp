// What the program sets up before its windows, once for the test process:
// the common controls and the one GDI+ session.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "settings/ui/GdiplusSession.h"
#include "settings/ui/skin/PictureCache.h"

namespace {

class ProgramEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    gdiplus_ = new corv::ui::GdiplusSession;
  }
  // The picture thread ends first: a picture it is still making would
  // otherwise be decoded after GDI+ has gone.
  void TearDown() override {
    corv::ui::StopMakingAhead();
    delete gdiplus_;
  }

 private:
  corv::ui::GdiplusSession* gdiplus_ = nullptr;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new ProgramEnvironment);

}  // namespace
