// The classifier's rules over scripted desktop facts.
#include <gtest/gtest.h>

#include <set>

#include "service/keys/core/ApplicationClassifier.h"
#include "service/keys/core/ApplicationCode.h"

namespace corv {
namespace {

// Answers the classifier's questions from plain fields, so a test sets up a desktop by assignment
// and may change it between two classifications.
class ScriptedFacts : public ForegroundFacts {
 public:
  std::string ClassName() override { return Class; }
  std::u16string ProcessPath() override {
    // Counted so the table test can hold the classifier to one path lookup per classification at
    // the most.
    ++PathReads;
    return Path;
  }
  // An exact, case-sensitive match against the scripted names; the view is copied because the set
  // is searched by its own string type.
  bool WindowOfClassExists(std::u16string_view className) override { return Windows.count(std::u16string(className)) != 0; }
  bool TitleUnderCursor(std::string* title) override {
    // Without a window the output string stays untouched and Title is not consulted, so a test can
    // leave a telling title in place and still switch the rule off.
    if (!HasWindowUnderCursor) return false;
    *title = Title;
    return true;
  }

  std::string Class;
  std::u16string Path;
  std::set<std::u16string> Windows;
  // Off by default, so the table's rows are decided by class, path and windows alone.
  bool HasWindowUnderCursor = false;
  std::string Title;
  int PathReads = 0;
};

// The pointers and views refer to string literals, which outlive the table.
struct Case {
  const char* Class;
  std::u16string_view Path;
  int32_t Expected;
};

// Some rows hold two needles to pin down which one wins: a path with both "Photoshop CC" and
// "Photoshop 2020" gives the CC code, and HarmonyPremium.exe in a folder named krita gives
// Harmony's. Reordering the classifier's rules can therefore break a row whose own rule was not
// touched.
TEST(ApplicationClassifier, ClassAndPathRules) {
  const Case cases[] = {
      {"sfl_window_class", u"", APP_SFL_WINDOW},
      {"SFLROOTWINDOW", u"", APP_SFL_ROOT_WINDOW},
      {"HwndWrapper", u"", APP_PPT_FRAME},
      {"Photoshop", u"C:\\Adobe\\Photoshop CC\\ps.exe", APP_PHOTOSHOP_CC},
      {"Photoshop", u"C:\\Adobe\\Photoshop CC 2020\\Photoshop 2020\\ps.exe", APP_PHOTOSHOP_CC},
      {"photoshop", u"C:\\Adobe\\Adobe PHOTOSHOP CS6\\ps.exe", APP_PHOTOSHOP_CS6},
      {"Photoshop", u"C:\\Adobe\\Photoshop 2020\\ps.exe", APP_PHOTOSHOP_2020},
      {"Photoshop", u"C:\\Adobe\\Photoshop 2021\\ps.exe", APP_PHOTOSHOP_2021},
      {"Photoshop", u"C:\\Adobe\\Photoshop 2022\\ps.exe", APP_PHOTOSHOP_2022},
      {"Photoshop", u"C:\\Adobe\\Photoshop 2023\\ps.exe", APP_PHOTOSHOP_2023},
      {"Photoshop", u"C:\\Adobe\\ps.exe", APP_PHOTOSHOP_OTHER},
      {"QWidget", u"C:\\Program Files\\Krita\\bin\\krita.exe", APP_KRITA},
      {"Qt5QWindowIcon", u"C:\\FireAlpaca\\FireAlpaca.exe", APP_FIREALPACA},
      {"QWidget", u"C:\\krita\\HarmonyPremium.exe", APP_HARMONY_PREMIUM},
      {"MainWindow", u"C:\\Paintstorm Studio\\Paintstorm.exe", APP_PAINTSTORM},
      {"742DEA58-ED6B-4402-BC11-20DFC6D08040", u"", APP_GUID_WINDOW},
      {"ApplicationFrameWindow", u"", APP_APPLICATION_FRAME},
      {"WindowsForms10.Window.8.app.0.30495d1_r6_ad1", u"", APP_WINFORMS_30495D1},
      {"WindowsForms10.Window.8.app.0.bce5ad_r12_ad1", u"", APP_WINFORMS_BCE5AD},
      {"OpusApp", u"C:\\Office\\WINWORD.EXE", APP_OPUS_APP},
      {"OpusApp", u"C:\\Kingsoft\\WPS OFFICE\\wps.exe", APP_WPS_OFFICE},
      {"XLMAIN", u"", APP_XLMAIN},
      {"classFoxitReader", u"", APP_FOXIT_READER},
      {"PPTFrameClass", u"", APP_PPT_FRAME},
      {"CameraFrameWnd", u"C:\\CoreRetas\\coreretas.exe", APP_CORERETAS},
      {"CameraFrameWnd", u"C:\\coreretas\\PaintMan.exe", APP_PAINTMAN},
      {"DrawFrameWnd", u"C:\\Stylos\\stylos.exe", APP_STYLOS},
      {"Framework::CFrame", u"C:\\Office\\ONENOTE.EXE", APP_APPLICATION_FRAME},
      {"ASIMainWndClass", u"C:\\Corel\\Painter Essentials 8\\pe.exe", APP_PAINTER_ESSENTIALS},
      // Class rules that find no needle leave 0, and the later steps decide.
      {"MainWindow", u"C:\\x.exe", APP_OTHER},
      {"DrawFrameWnd", u"C:\\Tools\\IllustMaster\\im.exe", APP_ILLUSTMASTER},
      // The program list is case-sensitive and matches inside a class name.
      {"Some Krita window", u"", APP_LISTED_PAINTER},
      {"some krita window", u"", APP_OTHER},
      {"Qt5QWindowIcon Photoshop CC", u"C:\\x.exe", APP_LISTED_PAINTER},
      {"AnyClass", u"C:\\WPS Office\\et.exe", APP_WPS_OFFICE},
      {"AnyClass", u"C:\\IllustMaster\\im.exe", APP_ILLUSTMASTER},
      {"", u"", APP_OTHER},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so PathReads starts at 0 and no path carries over from the row before.
    ScriptedFacts facts;
    facts.Class = c.Class;
    facts.Path = std::u16string(c.Path);
    EXPECT_EQ(ClassifyApplication(facts).Code, c.Expected) << c.Class;
    // At most one rather than exactly one, which leaves a rule that needs only the class name free
    // to skip the lookup.
    EXPECT_LE(facts.PathReads, 1) << c.Class;
  }
}

TEST(ApplicationClassifier, ScreenClassNeedsAFrameWindow) {
  ScriptedFacts facts;
  facts.Class = "screenClass";
  EXPECT_EQ(ClassifyApplication(facts).Code, APP_OTHER);
  // Without the frame window the fallbacks still run.
  facts.Path = u"C:\\wps office\\wpp.exe";
  EXPECT_EQ(ClassifyApplication(facts).Code, APP_WPS_OFFICE);
  // The path still names WPS Office here, so the next check also shows that the screen rule, once
  // a frame window exists, goes before the path fallback.
  facts.Windows.insert(u"PPTFrameClass");
  EXPECT_EQ(ClassifyApplication(facts).Code, APP_PPT_SCREEN);
}

TEST(ApplicationClassifier, TitleUnderTheCursorIsTheLastResort) {
  ScriptedFacts facts;
  facts.Class = "AnyClass";
  facts.HasWindowUnderCursor = true;
  // Mixed case on purpose: unlike the program list for class names, the title rule ignores case.
  facts.Title = "Untitled - KrItA 5";
  EXPECT_EQ(ClassifyApplication(facts).Code, APP_KRITA);
  facts.Title = "Notes";
  EXPECT_EQ(ClassifyApplication(facts).Code, APP_OTHER);
  // A title that would match is set together with no window under the cursor, so APP_OTHER can
  // only come from heeding the false return.
  facts.Title = "krita";
  facts.HasWindowUnderCursor = false;
  EXPECT_EQ(ClassifyApplication(facts).Code, APP_OTHER);
  // A decided code is never overridden by the title.
  facts.HasWindowUnderCursor = true;
  // The title is still "krita" and now visible, so a title rule that ran too early would turn this
  // result into APP_KRITA.
  facts.Class = "XLMAIN";
  EXPECT_EQ(ClassifyApplication(facts).Code, APP_XLMAIN);
}

TEST(ApplicationClassifier, OnlyUnnamedClassesLookForTheSflWindow) {
  ScriptedFacts facts;
  // The window exists from the start, so the first result has SflChecked false because the class
  // was already decided, not because there was nothing to find.
  facts.Windows.insert(u"sfl_window_class");
  facts.Class = "sflRootWindow";
  Classification result = ClassifyApplication(facts);
  EXPECT_EQ(result.Code, APP_SFL_ROOT_WINDOW);
  EXPECT_FALSE(result.SflChecked);
  facts.Class = "Notepad";
  result = ClassifyApplication(facts);
  EXPECT_TRUE(result.SflChecked);
  EXPECT_TRUE(result.SflPresent);
  // With the window gone, SflChecked stays true and only SflPresent drops: callers can tell
  // "looked and found none" from "did not look", where SflPresent carries no news.
  facts.Windows.clear();
  result = ClassifyApplication(facts);
  EXPECT_TRUE(result.SflChecked);
  EXPECT_FALSE(result.SflPresent);
}

}  // namespace
}  // namespace corv
