// A tablet that goes away lets go of what its reports left down: reports are
// decoded as the processing thread does (pen output through the pointer
// tracker, key events through the key dispatcher), then everything held is
// released, and only that, each once.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "PenTestSupport.h"
#include "service/keys/core/ApplicationCode.h"
#include "service/pen/core/HeldInputRelease.h"
#include "service/keys/core/KeyDispatcher.h"
#include "service/pen/core/PointerHold.h"
#include "service/pen/core/ReportDecoder.h"

namespace corv {
namespace {

using test::kMonitorA;
using test::kMonitorB;
using test::MakeTables;

// Every output of the tablet, keys and pointer alike, as one line of text:
// "D16"/"U16" keys, "B0+" key-function buttons, "M0002" SendInput flags,
// "P<status> x y" digitizer pen, "A<button> x y" digitizer mouse,
// "R<button> dx dy" digitizer relative, "T<status> x y pressure" Wintab.
class Output : public ReportSink, public InputSink {
 public:
  void Key(uint16_t virtualKey, uint16_t mode) override {
    Add((IsKeyDownMode(mode) ? "D" : "U") + std::to_string(virtualKey));
  }
  void Button(MouseButton button, bool down) override {
    Add("B" + std::to_string(static_cast<int>(button)) + (down ? "+" : "-"));
  }
  void Wheel(int32_t delta) override { Add("W" + std::to_string(delta)); }

  void RunKey(const KeyEvent& e) override {
    if (Keys) Keys(e);
  }
  void CapturePointTaken() override {}
  int32_t ClassifyForeground() override { return Application; }
  bool SendModeCommand(uint8_t) override { return true; }
  void SendMouseInput(uint32_t flags, int32_t, int32_t) override {
    char text[8];
    snprintf(text, sizeof text, "M%04X", flags & 0x7F);
    Add(text);
  }
  void WriteDigitizer(const DigitizerReport& r) override {
    char text[40];
    switch (KindOfDigitizerReport(r)) {
      case DigitizerReportKind::Pen:
        snprintf(text, sizeof text, "P%02X %u %u", r[3], DigitizerReportX(r), DigitizerReportY(r));
        break;
      case DigitizerReportKind::Mouse:
        snprintf(text, sizeof text, "A%u %u %u", r[3], DigitizerReportX(r), DigitizerReportY(r));
        break;
      case DigitizerReportKind::Relative:
        snprintf(text, sizeof text, "R%u %d %d", r[3], static_cast<int8_t>(r[4]), static_cast<int8_t>(r[5]));
        break;
      default:
        snprintf(text, sizeof text, "?");
    }
    Add(text);
  }
  void SendWintabPacket(const WintabPacketInput& p) override {
    char text[40];
    snprintf(text, sizeof text, "T%02X %u %u %u", p.Status, p.X, p.Y, p.Pressure);
    Add(text);
    LastWintab = p;
  }
  bool ButtonsSwapped() override { return Swapped; }
  bool SflWindowPresent() override { return false; }
  bool CursorPos(int32_t& x, int32_t& y) override {
    x = y = 0;
    return true;
  }
  void Trace(const char*) override {}

  std::string Take() {
    std::string out;
    out.swap(m_Text);
    return out;
  }

  std::function<void(const KeyEvent&)> Keys;
  bool Swapped = false;
  int32_t Application = APP_OTHER;
  WintabPacketInput LastWintab;

 private:
  void Add(const std::string& event) {
    if (!m_Text.empty()) m_Text += ' ';
    m_Text += event;
  }
  std::string m_Text;
};

// Letters type their capital's key; nothing else is needed here.
class Letters : public KeyLayout {
 public:
  int16_t Scan(char16_t c) const override {
    if (c >= u'a' && c <= u'z') return static_cast<int16_t>(c - u'a' + 'A');
    return -1;
  }
};

// The key functions' host: input goes to the shared output line.
class Host : public KeyFunctionHost {
 public:
  explicit Host(Output& output) : m_Output(output) {}
  InputSink& Input() override { return m_Output; }
  const KeyLayout& Layout() const override { return m_Layout; }
  int32_t ApplicationCode() const override { return m_Output.Application; }
  uint8_t EraserMode() const override { return 0; }
  void SetEraserMode(uint8_t) override {}
  int32_t ToggleFineMode() override { return 0; }
  void PostToSettings(uint32_t, int64_t) override {}
  void SendOsdText(const std::u16string&) override {}
  void RunProgram(const std::u16string&) override {}
  void OpenSettingsApplication() override {}
  void NextMonitor() override {}
  void NextDialFunction() override {}
  std::u16string ForegroundProcessPath() override { return u""; }

 private:
  Output& m_Output;
  Letters m_Layout;
};

KeyFunction Function(int32_t code, std::u16string keyStroke = u"") {
  KeyFunction f;
  f.FunctionCode = code;
  f.KeyStroke = std::move(keyStroke);
  return f;
}

// Pen reports of this tablet: 0xA0 in range, bit 0 tip, bit 1 lower and bit
// 2 upper barrel button, 0xC0 out of range.
std::vector<uint8_t> Pen(uint8_t status, uint16_t x = 5000, uint16_t y = 3000) {
  const uint16_t pressure = (status & 1) ? 2000 : 0;
  return {0x02, status, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y),
          static_cast<uint8_t>(y >> 8), static_cast<uint8_t>(pressure), static_cast<uint8_t>(pressure >> 8)};
}
// Express key k held (report 2 carries the key bits in reverse order) and let go.
std::vector<uint8_t> KeyDown(int k) { return {0x02, 0x80, ReverseKeyBits(static_cast<uint8_t>(1u << k))}; }
std::vector<uint8_t> KeyUp() { return {0x02, 0x80, 0x00}; }
// One detent of dial 0: direction 1 (report 9, kind 0x42, dial value 2) or 0 (value 1).
std::vector<uint8_t> Detent(int direction) { return {0x09, 0x42, 3, 1, static_cast<uint8_t>(direction ? 2 : 1)}; }

enum class Path { MouseTwoMonitors, DigitizerMouse, DigitizerRelative, Ink };

struct Case {
  const char* Name;
  Path Output;
  std::vector<std::vector<uint8_t>> Reports;
  std::string Released;  // what the release sends
  bool Swapped = false;
  int32_t Application = APP_OTHER;
  WintabPacketInput LastWintab;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

class HeldInputReleaseTest : public ::testing::TestWithParam<Case> {
 protected:
  HeldInputReleaseTest() {
    tablet_.Device.HotkeyCount = 4;
    tablet_.Device.DialCount = 1;
    ApplicationProfile all;
    // Pen buttons: record 1 the lower barrel, record 2 the upper one.
    all.List(KeyCategory::PenButton) = {Function(FUNC_NO_ACTION), Function(FUNC_RIGHT_CLICK),
                                        Function(FUNC_LEFT_CLICK)};
    all.List(KeyCategory::Hotkey) = {Function(FUNC_KEYSTROKE, u"{SHIFT}z"), Function(FUNC_KEYSTROKE, u"{CTRL}z"),
                                     Function(FUNC_MIDDLE_CLICK), Function(FUNC_BACK)};
    all.List(KeyCategory::Dial) = {Function(FUNC_LEFT_CLICK), Function(FUNC_NO_ACTION), Function(FUNC_NO_ACTION),
                                   Function(FUNC_NO_ACTION)};
    profiles_.push_back(all);
    output_.Keys = [this](const KeyEvent& e) {
      dispatcher_.Dispatch(profiles_, lock_, e.Category, e.Index, e.Argument, host_);
    };
  }

  void Play(const Case& c) {
    output_.Swapped = c.Swapped;
    output_.Application = c.Application;
    tablet_.ApplicationCode = c.Application;
    PenEnvironment env = test::MakeEnvironment(c.Output == Path::MouseTwoMonitors ? &two_ : &one_);
    env.HasVirtualDigitizer = c.Output != Path::MouseTwoMonitors;
    tablet_.Settings.WindowsInk = c.Output == Path::Ink ? 1 : 0;
    tablet_.Settings.TabletWorkMode = c.Output == Path::DigitizerRelative ? 0 : 1;
    for (const std::vector<uint8_t>& bytes : c.Reports) {
      uint8_t report[kReportRecordSize] = {};
      std::copy(bytes.begin(), bytes.end(), report);
      PointerHold::Sink sink(hold_, output_);
      DecodeReport(tablet_.Context, env, sink, report);
    }
  }

  std::string Release() {
    output_.Take();
    ReleaseHeldInput(dispatcher_, hold_, output_, output_);
    return output_.Take();
  }

  test::TestTablet tablet_;
  ProfileList profiles_;
  std::mutex lock_;
  Output output_;
  Host host_{output_};
  KeyDispatcher dispatcher_;
  PointerHold hold_;
  MonitorTables one_ = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA}});
  MonitorTables two_ = MakeTables({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kMonitorA},
                                   {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, kMonitorB}});
};

TEST_P(HeldInputReleaseTest, LetsGoOfWhatIsHeldOnce) {
  const Case& c = GetParam();
  Play(c);
  EXPECT_EQ(Release(), c.Released);
  // Nothing is let go of twice.
  EXPECT_EQ(Release(), "");
  EXPECT_FALSE(hold_.AnyDown());
}

// Digitizer positions: where the last report put the pen at (5000, 3000) of
// the 10000 x 6000 tablet.
const Case kCases[] = {
    {"NothingPlayed", Path::MouseTwoMonitors, {}, ""},
    {"StrokeOnTheMousePath", Path::MouseTwoMonitors, {Pen(0xA0), Pen(0xA1)}, "M0004 TC0 24995 14995 0"},
    // A pen still in range leaves it for Wintab clients.
    {"StrokeEndedBeforeRemoval", Path::MouseTwoMonitors, {Pen(0xA0), Pen(0xA1), Pen(0xA0)}, "TC0 24995 14995 0"},
    {"PenLeftRangeWithTipDown", Path::MouseTwoMonitors, {Pen(0xA0), Pen(0xA1), Pen(0xC0)}, ""},
    {"SwappedButtonsStroke", Path::MouseTwoMonitors, {Pen(0xA0), Pen(0xA1)}, "M0010 TC0 24995 14995 0", true},
    {"LowerBarrelRightClickHeld", Path::MouseTwoMonitors, {Pen(0xA0), Pen(0xA2)}, "M0010 TC0 24995 14995 0"},
    {"TipAndLowerBarrelHeld", Path::MouseTwoMonitors, {Pen(0xA0), Pen(0xA3)}, "M0004 M0010 TC0 24995 14995 0"},
    // The upper barrel's left click and the tip press the same button.
    {"TipAndUpperBarrelPressOneButton", Path::MouseTwoMonitors, {Pen(0xA0), Pen(0xA5)}, "M0004 TC0 24995 14995 0"},
    {"UpperBarrelSwapped", Path::MouseTwoMonitors, {Pen(0xA0), Pen(0xA4)}, "M0010 TC0 24995 14995 0", true},
    {"ChordHeld", Path::MouseTwoMonitors, {KeyDown(0)}, "U90 U16"},
    {"ChordReleased", Path::MouseTwoMonitors, {KeyDown(0), KeyUp()}, ""},
    // Two chords held at once share the Z key: it goes up once.
    {"TwoChordsHeld", Path::MouseTwoMonitors, {KeyDown(0), KeyDown(1)}, "U90 U17 U16"},
    {"ExtendedChordHeld", Path::MouseTwoMonitors, {KeyDown(3)}, "U37 U18"},
    {"MiddleClickHeld", Path::MouseTwoMonitors, {KeyDown(2)}, "M0040"},
    {"KritaMiddleClickSubstitute", Path::MouseTwoMonitors, {KeyDown(2)}, "M0004 U32", false, APP_KRITA},
    {"ChordAndStroke", Path::MouseTwoMonitors, {Pen(0xA0), Pen(0xA1), KeyDown(0)}, "M0004 TC0 24995 14995 0 U90 U16"},
    {"DialPressedTheButton", Path::MouseTwoMonitors, {Detent(1)}, "M0004"},
    {"DialLetItGo", Path::MouseTwoMonitors, {Detent(1), Detent(0)}, ""},
    {"DigitizerMouseButton", Path::DigitizerMouse, {Pen(0xA0), Pen(0xA1)}, "A0 16380 16378 TC0 24995 14995 0"},
    {"DigitizerMouseLifted", Path::DigitizerMouse, {Pen(0xA0), Pen(0xA1), Pen(0xA0)}, "TC0 24995 14995 0"},
    // Relative output places Wintab packets at the cursor (0, 0 here).
    {"DigitizerRelativeButton", Path::DigitizerRelative, {Pen(0xA0), Pen(0xA1)}, "R0 0 0 TC0 0 0 0"},
    {"InkPenInContact", Path::Ink, {Pen(0xA0), Pen(0xA1)}, "PC0 16380 16378 TC0 24995 14995 0"},
    {"InkPenHovering", Path::Ink, {Pen(0xA0)}, "PC0 16380 16378 TC0 24995 14995 0"},
    {"InkPenLeftRange", Path::Ink, {Pen(0xA0), Pen(0xA1), Pen(0xC0)}, ""},
    {"InkContactAndChord", Path::Ink, {Pen(0xA1), KeyDown(0)}, "PC0 16380 16378 TC0 24995 14995 0 U90 U16"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HeldInputReleaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

// Keys the user holds are not the tablet's: an up the tablet never pressed
// is passed on but changes nothing of what the tablet holds.
TEST(PointerHold, OnlyNotesWhatGoesOut) {
  Output out;
  PointerHold hold;
  PointerHold::Sink sink(hold, out);
  sink.SendMouseInput(kMouseLeftUp | kMouseAbsolute, 0, 0);
  EXPECT_FALSE(hold.AnyDown());
  sink.SendMouseInput(kMouseRightDown, 0, 0);
  sink.SendMouseInput(kMouseMove | kMouseAbsolute, 10, 10);
  EXPECT_EQ(hold.Buttons(), static_cast<uint32_t>(kMouseRightDown));
  out.Take();
  hold.Release(out, kMouseMiddleDown);
  EXPECT_EQ(out.Take(), "M0010 M0040");
  hold.Release(out);
  EXPECT_EQ(out.Take(), "");
}

// Wintab clients see the pen leave range where its last packet put it, with
// its orientation and nothing pressed; a pen whose last packet left range
// (with a button still held too) has nothing to end.
TEST(PointerHold, WintabPenLeavesWhereItLastWas) {
  Output out;
  PointerHold hold;
  PointerHold::Sink sink(hold, out);
  sink.SendWintabPacket({0xA0, 100, 200, 0, 5, -5});
  sink.SendWintabPacket({0xA3, 300, 400, 4000, 20, -10});
  EXPECT_TRUE(hold.AnyDown());
  out.Take();
  hold.Release(out);
  EXPECT_EQ(out.Take(), "TC0 300 400 0");
  EXPECT_EQ(out.LastWintab.TiltX, 20);
  EXPECT_EQ(out.LastWintab.TiltY, -10);
  EXPECT_FALSE(hold.AnyDown());

  sink.SendWintabPacket({0xA1, 300, 400, 4000, 0, 0});
  sink.SendWintabPacket({0xC1, 310, 400, 0, 0, 0});
  out.Take();
  hold.Release(out);
  EXPECT_EQ(out.Take(), "");
}

}  // namespace
}  // namespace corv
