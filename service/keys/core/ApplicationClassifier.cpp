/*
 * Turns the foreground window's class, and where that is not enough its process path, into an
 * application code. ClassRule tries the known classes first; while the answer is still APP_OTHER,
 * the list of drawing programs, two path names and lastly the title under the cursor get their
 * turn, so a later step never overrides an earlier hit. The path and the title are fetched only
 * when a step needs them. ClassRule also records whether it looked for the sfl window, so that the
 * caller knows if SflPresent means anything.
 */
#include "service/keys/core/ApplicationClassifier.h"

#include "service/keys/core/ApplicationCode.h"

namespace corv {
namespace {

// Drawing programs recognised by their name in a window class.
constexpr std::u16string_view kDrawingProgramList[] = {
    u"SketchBook", u"Adobe Illustrator", u"Adobe Flash", u"Adobe Fireworks CS6", u"Affinity Photo",
    u"Affinity Designer", u"ArtRage 5", u"Artweaver 6", u"Clip Studio Paint", u"Comic studio",
    u"Corel draw", u"Corel Painter", u"Corel Painter Essentials", u"Corel Paintshop Pro", u"Firealpaca",
    u"Freehand", u"Gimp 2", u"Inkscape", u"Illust studio", u"Krita",
    u"Manga Studio", u"MediBang Paint Pro", u"Open Cavans", u"Painter", u"Paintstorm Studio",
    u"PhotoDonut", u"Photoshop  Elements", u"Photoshop CC", u"Photoshop CS", u"Sai 1",
    u"Sai 2 Mischief Portable", u"SpeedyPainter", u"Smoothdraw", u"Toon Boom harmony", u"TVPaint",
    u"TwistedBrush Pro Studio", u"Capture One Pro", u"Corel painter 2020", u"Open Toonz", u"Drawpile",
    u"Lightroom", u"autodraw",
};
// Stops the build when an entry is added or lost without changing the count.
static_assert(sizeof(kDrawingProgramList) / sizeof(kDrawingProgramList[0]) == 42);

template <typename Char>
Char LowerAscii(Char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c + 32) : c;
}

// The whole name must match, apart from the case of ASCII letters.
bool SameClass(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The needles are ASCII, so folding ASCII letters is all a match needs.
class LowerPath {
 public:
  explicit LowerPath(ForegroundFacts& facts) : m_Facts(facts) {}
  // Reads and folds the path on first use and keeps it for later needles. m_Read is separate from
  // the text so that an unreadable, empty path is not asked for again; it matches none of the
  // needles.
  bool Contains(std::u16string_view needle) {
    if (!m_Read) {
      m_Path = m_Facts.ProcessPath();
      for (char16_t& c : m_Path) c = LowerAscii(c);
      m_Read = true;
    }
    std::u16string lower(needle);
    for (char16_t& c : lower) c = LowerAscii(c);
    return m_Path.find(lower) != std::u16string::npos;
  }

 private:
  ForegroundFacts& m_Facts;
  bool m_Read = false;
  std::u16string m_Path;
};

int32_t ClassRule(std::string_view cls, LowerPath& path, ForegroundFacts& facts, Classification* result) {
  if (SameClass(cls, "sfl_window_class")) return APP_SFL_WINDOW;
  if (SameClass(cls, "sflRootWindow")) return APP_SFL_ROOT_WINDOW;
  if (SameClass(cls, "HwndWrapper")) return APP_PPT_FRAME;
  if (SameClass(cls, "Photoshop")) {
    if (path.Contains(u"Photoshop CC")) return APP_PHOTOSHOP_CC;
    if (path.Contains(u"Photoshop CS6")) return APP_PHOTOSHOP_CS6;
    if (path.Contains(u"Photoshop 2020")) return APP_PHOTOSHOP_2020;
    if (path.Contains(u"Photoshop 2021")) return APP_PHOTOSHOP_2021;
    if (path.Contains(u"Photoshop 2022")) return APP_PHOTOSHOP_2022;
    if (path.Contains(u"Photoshop 2023")) return APP_PHOTOSHOP_2023;
    // A path with none of these versions, such as one with Photoshop CS5, ends here.
    return APP_PHOTOSHOP_OTHER;
  }
  if (SameClass(cls, "QWidget") || SameClass(cls, "Qt5QWindowIcon")) {
    // Later names win: a path with both krita and firealpaca gives APP_FIREALPACA.
    int32_t code = path.Contains(u"krita") ? APP_KRITA : APP_OTHER;
    if (path.Contains(u"firealpaca")) code = APP_FIREALPACA;
    if (path.Contains(u"harmonypremium")) code = APP_HARMONY_PREMIUM;
    return code;
  }
  if (SameClass(cls, "MainWindow")) return path.Contains(u"paintstorm") ? APP_PAINTSTORM : APP_OTHER;
  if (SameClass(cls, "742DEA58-ED6B-4402-BC11-20DFC6D08040")) return APP_GUID_WINDOW;
  if (SameClass(cls, "ApplicationFrameWindow")) return APP_APPLICATION_FRAME;
  if (SameClass(cls, "WindowsForms10.Window.8.app.0.30495d1_r6_ad1")) return APP_WINFORMS_30495D1;
  if (SameClass(cls, "WindowsForms10.Window.8.app.0.bce5ad_r12_ad1")) return APP_WINFORMS_BCE5AD;
  if (SameClass(cls, "OpusApp")) return path.Contains(u"wps office") ? APP_WPS_OFFICE : APP_OPUS_APP;
  if (SameClass(cls, "XLMAIN")) return APP_XLMAIN;
  if (SameClass(cls, "classFoxitReader")) return APP_FOXIT_READER;
  if (SameClass(cls, "PPTFrameClass")) return APP_PPT_FRAME;
  // The class alone is not enough: a PPTFrameClass window must exist as well.
  if (SameClass(cls, "screenClass")) return facts.WindowOfClassExists(u"PPTFrameClass") ? APP_PPT_SCREEN : APP_OTHER;
  if (SameClass(cls, "CameraFrameWnd")) {
    int32_t code = path.Contains(u"coreretas") ? APP_CORERETAS : APP_OTHER;
    if (path.Contains(u"paintman")) code = APP_PAINTMAN;
    return code;
  }
  if (SameClass(cls, "DrawFrameWnd")) return path.Contains(u"stylos") ? APP_STYLOS : APP_OTHER;
  if (SameClass(cls, "Framework::CFrame")) return path.Contains(u"onenote") ? APP_APPLICATION_FRAME : APP_OTHER;
  if (SameClass(cls, "ASIMainWndClass")) {
    return path.Contains(u"painter essentials") ? APP_PAINTER_ESSENTIALS : APP_OTHER;
  }
  // Reached only by a class that no rule above names. A known class that returned APP_OTHER leaves
  // SflChecked false.
  result->SflChecked = true;
  result->SflPresent = facts.WindowOfClassExists(u"sfl_window_class");
  return APP_OTHER;
}

// Unlike SameClass, this finds a name anywhere in the class and heeds case: Krita5 matches, krita
// does not.
bool NamesDrawingProgram(std::string_view cls) {
  // Widened byte for byte: the names are ASCII.
  std::u16string wide;
  wide.reserve(cls.size());
  // Going through unsigned char turns a byte such as 0xE9 into 0x00E9; a signed char would be
  // extended to 0xFFE9.
  for (char c : cls) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  for (std::u16string_view name : kDrawingProgramList) {
    if (wide.find(name) != std::u16string::npos) return true;
  }
  return false;
}

}  // namespace

Classification ClassifyApplication(ForegroundFacts& facts) {
  Classification result;
  const std::string cls = facts.ClassName();
  LowerPath path(facts);
  // An answer such as APP_XLMAIN comes from the class alone, so the process path is never read for
  // it.
  result.Code = ClassRule(cls, path, facts, &result);
  if (result.Code == APP_OTHER && NamesDrawingProgram(cls)) result.Code = APP_LISTED_PAINTER;
  // Also catches known classes whose own path rule failed: a MainWindow from a wps office folder
  // becomes APP_WPS_OFFICE.
  if (result.Code == APP_OTHER) {
    if (path.Contains(u"wps office")) {
      result.Code = APP_WPS_OFFICE;
    } else if (path.Contains(u"illustmaster")) {
      result.Code = APP_ILLUSTMASTER;
    }
  }
  if (result.Code == APP_OTHER) {
    std::string title;
    // Comes last because the window under the cursor may belong to another program than the
    // foreground one.
    if (facts.TitleUnderCursor(&title)) {
      for (char& c : title) c = LowerAscii(c);
      if (title.find("krita") != std::string::npos) result.Code = APP_KRITA;
    }
  }
  return result;
}

}  // namespace corv
