// Control events to key functions: profile choice, the record kept from press
// to release, released keys, dial modes, and the profile lock.
#include <gtest/gtest.h>

#include "service/keys/core/KeyDispatcher.h"
#include "service/keys/core/ProfileSelection.h"
#include "service/pen/core/ReportDecoder.h"
#include "tests/service/keys/ScriptedKeyHost.h"

namespace corv {
namespace {

using test::ScriptedKeyHost;

KeyFunction Function(int32_t code, std::u16string keyStroke = u"") {
  KeyFunction f;
  f.FunctionCode = code;
  f.KeyStroke = std::move(keyStroke);
  return f;
}

ApplicationProfile Profile(std::u16string path, std::vector<KeyFunction> hotkeys) {
  ApplicationProfile p;
  p.ApplicationPath = std::move(path);
  p.List(KeyCategory::Hotkey) = std::move(hotkeys);
  return p;
}

TEST(SelectProfile, ForegroundPathChoosesTheProfile) {
  ProfileList profiles;
  EXPECT_EQ(SelectProfileIndex(profiles, u"C:\\a.exe"), -1);
  profiles.push_back(Profile(u"", {}));
  EXPECT_EQ(SelectProfileIndex(profiles, u"C:\\a.exe"), 0);
  profiles.push_back(Profile(u"C:\\Program Files\\Paint\\Paint.exe", {}));
  profiles.push_back(Profile(u"C:\\Tools\\Draw.exe", {}));
  profiles.push_back(Profile(u"c:\\tools\\draw.EXE", {}));
  struct Case {
    std::u16string_view Path;
    int Expected;
  } const cases[] = {
      {u"C:\\Program Files\\Paint\\Paint.exe", 1},
      {u"c:\\PROGRAM FILES\\paint\\paint.exe", 1},
      {u"C:\\Tools\\Draw.exe", 2},  // two profiles for one program: the lower index
      {u"C:\\Tools\\Draw.exe2", 0},  // whole path only
      {u"C:\\Tools", 0},
      {u"", 0},
      {u"C:\\\u00c4pfel\\x.exe", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectProfileIndex(profiles, c.Path), c.Expected);
  }
  // Profile 0's path is never compared.
  profiles[0].ApplicationPath = u"C:\\a.exe";
  EXPECT_EQ(SelectProfileIndex(profiles, u"C:\\a.exe"), 0);
  EXPECT_TRUE(SamePath(u"C:\\\u00c4PFEL\\\u0416.exe", u"c:\\\u00e4pfel\\\u0436.EXE"));
}

class KeyDispatchTest : public testing::Test {
 protected:
  KeyDispatchTest() {
    host.ProfileLock = &lock;
    profiles.push_back(Profile(u"", {Function(FUNC_KEYSTROKE, u"a"), Function(FUNC_KEYSTROKE, u"ab&cd")}));
    profiles.push_back(Profile(u"C:\\Paint.exe", {Function(FUNC_KEYSTROKE, u"{CTRL}p")}));
    profiles[0].List(KeyCategory::PenButton) = {Function(FUNC_RIGHT_CLICK)};
    profiles[1].List(KeyCategory::PenButton) = {Function(FUNC_MIDDLE_CLICK)};
  }
  void Event(KeyCategory category, uint32_t index, int32_t argument) {
    dispatcher.Dispatch(profiles, lock, category, index, argument, host);
  }

  ProfileList profiles;
  std::mutex lock;
  ScriptedKeyHost host;
  KeyDispatcher dispatcher;
};

TEST_F(KeyDispatchTest, ExpressKeysUseTheForegroundProfilePenButtonsProfileZero) {
  host.ForegroundPath = u"c:\\paint.exe";
  Event(KeyCategory::Hotkey, 0, 1);
  Event(KeyCategory::Hotkey, 0, 0);
  EXPECT_EQ(host.Sink.Take(), "D17 D80 U17 U80");
  Event(KeyCategory::PenButton, 0, 1);
  Event(KeyCategory::PenButton, 0, 0);
  EXPECT_EQ(host.Sink.Take(), "B1+ B1-");
  // A control beyond the profile's list does nothing.
  Event(KeyCategory::Hotkey, 1, 1);
  Event(KeyCategory::Hotkey, 1, 0);
  Event(KeyCategory::Softkey, 0, 1);
  EXPECT_EQ(host.Sink.Take(), "");
}

TEST_F(KeyDispatchTest, ReleaseRunsTheRecordChosenAtPress) {
  host.ForegroundPath = u"C:\\Paint.exe";
  Event(KeyCategory::Hotkey, 0, 1);
  host.ForegroundPath = u"C:\\Other.exe";  // the foreground changed while the key was held
  Event(KeyCategory::Hotkey, 0, 0);
  EXPECT_EQ(host.Sink.Take(), "D17 D80 U17 U80");

  // Also when the profiles are replaced in between.
  Event(KeyCategory::Hotkey, 0, 1);
  {
    std::lock_guard<std::mutex> guard(lock);
    profiles[0].List(KeyCategory::Hotkey)[0] = Function(FUNC_LEFT_CLICK);
  }
  Event(KeyCategory::Hotkey, 0, 0);
  EXPECT_EQ(host.Sink.Take(), "D65 U65");
}

TEST_F(KeyDispatchTest, EveryKeyPressedByAKeyStrokeIsReleased) {
  Event(KeyCategory::Hotkey, 1, 1);
  EXPECT_EQ(host.Sink.Take(), "D65 D66");
  // The release part first, then what the press left down, last pressed first.
  Event(KeyCategory::Hotkey, 1, 0);
  EXPECT_EQ(host.Sink.Take(), "U67 U68 U66 U65");
}

TEST_F(KeyDispatchTest, APressWithoutItsReleaseLetsGoBeforeTheNextPress) {
  Event(KeyCategory::Hotkey, 1, 1);
  Event(KeyCategory::Hotkey, 1, 1);
  EXPECT_EQ(host.Sink.Take(), "D65 D66 U66 U65 D65 D66");
  Event(KeyCategory::Hotkey, 1, 0);
  EXPECT_EQ(host.Sink.Take(), "U67 U68 U66 U65");
  // A release with no press before it runs the current record.
  Event(KeyCategory::Hotkey, 0, 0);
  EXPECT_EQ(host.Sink.Take(), "U65");
}

TEST_F(KeyDispatchTest, DialsPlayTheRecordOfTheDialsMode) {
  profiles[0].List(KeyCategory::Dial) = {Function(FUNC_DIAL_WHEEL), Function(FUNC_DIAL_BRUSH_ZOOM),
                                         Function(FUNC_NO_ACTION), Function(FUNC_NO_ACTION),
                                         Function(FUNC_DIAL_ZOOM), Function(FUNC_DIAL_ZOOM),
                                         Function(FUNC_DIAL_ZOOM), Function(FUNC_DIAL_KEYSTROKE, u"x&y")};
  Event(KeyCategory::Dial, 0, 0);
  Event(KeyCategory::Dial, 0, 1);
  EXPECT_EQ(host.Sink.Take(), "W120 W-120");
  profiles[0].DialMode[0] = 1;
  profiles[0].DialMode[1] = 3;
  Event(KeyCategory::Dial, 0, 0);
  Event(KeyCategory::Dial, 1, 1);
  Event(KeyCategory::Dial, 2, 1);  // no such dial
  EXPECT_EQ(host.Sink.Take(), "D219 U219 D89 U89");
}

TEST_F(KeyDispatchTest, NothingThatCanBlockRunsUnderTheProfileLock) {
  profiles[0].List(KeyCategory::Hotkey) = {Function(FUNC_MODE_SWITCH), Function(FUNC_RUN),
                                           Function(FUNC_OPEN_SETTINGS), Function(FUNC_DIAL_SWITCH)};
  for (uint32_t key = 0; key < 4; ++key) {
    Event(KeyCategory::Hotkey, key, 1);
    Event(KeyCategory::Hotkey, key, 0);
  }
  EXPECT_EQ(host.OsdTexts.size(), 1u);
  EXPECT_EQ(host.Started.size(), 1u);
  EXPECT_EQ(host.SettingsOpened, 2);
  EXPECT_EQ(host.DialSwitches, 1);
  EXPECT_EQ(host.CallsUnderLock, 0);
}

TEST(NextDialFunction, StepsToTheNextModeWithAFunction) {
  struct Case {
    std::vector<int32_t> Codes;
    uint32_t StartMode;
    uint32_t EndMode;
    const char16_t* Shown;  // null: nothing shown
  } const cases[] = {
      {{FUNC_DIAL_KEYSTROKE, FUNC_NO_ACTION, FUNC_NO_ACTION, FUNC_DIAL_WHEEL}, 0, 3, u"wheel"},
      {{FUNC_NO_ACTION, FUNC_NO_ACTION, FUNC_NO_ACTION, FUNC_NO_ACTION}, 2, 2, nullptr},
      {{FUNC_DIAL_WHEEL, FUNC_DIAL_ZOOM, FUNC_NO_ACTION, FUNC_NO_ACTION}, 0, 1, u"zoom"},
      {{FUNC_DIAL_WHEEL, FUNC_DIAL_BRUSH_ZOOM, FUNC_NO_ACTION, FUNC_DIAL_KEYSTROKE}, 3, 0, u"wheel"},
      {{FUNC_DIAL_WHEEL, FUNC_DIAL_BRUSH_ZOOM, FUNC_NO_ACTION, FUNC_DIAL_KEYSTROKE}, 0, 1, u"brushzoom"},
      {{FUNC_DIAL_WHEEL, FUNC_DIAL_BRUSH_ZOOM, FUNC_NO_ACTION, FUNC_DIAL_KEYSTROKE}, 1, 3, u"{CTRL}z&{CTRL}y"},
      {{FUNC_DIAL_WHEEL, FUNC_LEFT_CLICK, FUNC_NO_ACTION, FUNC_NO_ACTION}, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    ApplicationProfile profile;
    for (int32_t code : c.Codes) profile.List(KeyCategory::Dial).push_back(Function(code, u"{CTRL}z&{CTRL}y"));
    profile.DialMode[0] = c.StartMode;
    std::u16string text;
    EXPECT_EQ(AdvanceDialMode(profile, 0, &text), c.Shown != nullptr);
    EXPECT_EQ(profile.DialMode[0], c.EndMode);
    if (c.Shown) EXPECT_EQ(text, c.Shown);
  }
}

TEST(NextDialFunction, UsesTheForegroundProfileAndSkipsMissingDials) {
  ProfileList profiles;
  std::mutex lock;
  std::u16string text;
  EXPECT_FALSE(NextDialFunction(profiles, lock, u"", 0, &text));
  profiles.push_back(Profile(u"", {}));
  profiles.push_back(Profile(u"C:\\Paint.exe", {}));
  for (int i = 0; i < 8; ++i) profiles[1].List(KeyCategory::Dial).push_back(Function(FUNC_DIAL_ZOOM));
  EXPECT_FALSE(NextDialFunction(profiles, lock, u"C:\\Other.exe", 0, &text));  // profile 0 has no dial
  EXPECT_TRUE(NextDialFunction(profiles, lock, u"C:\\Paint.exe", 1, &text));
  EXPECT_EQ(profiles[1].DialMode[1], 1u);
  EXPECT_EQ(profiles[1].DialMode[0], 0u);
  EXPECT_FALSE(NextDialFunction(profiles, lock, u"C:\\Paint.exe", 2, &text));
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
}

// The decoder's key events go straight to the dispatcher, as on a tablet's
// processing thread; nothing else of the report path is looked at.
class DispatchingSink : public ReportSink {
 public:
  DispatchingSink(KeyDispatcher& dispatcher, ProfileList& profiles, std::mutex& lock, KeyFunctionHost& host)
      : m_Dispatcher(dispatcher), m_Profiles(profiles), m_Lock(lock), m_Host(host) {}
  void RunKey(const KeyEvent& e) override {
    m_Dispatcher.Dispatch(m_Profiles, m_Lock, e.Category, e.Index, e.Argument, m_Host);
  }
  void CapturePointTaken() override {}
  int32_t ClassifyForeground() override { return 0; }
  bool SendModeCommand(uint8_t) override { return true; }
  void SendMouseInput(uint32_t, int32_t, int32_t) override {}
  void WriteDigitizer(const DigitizerReport&) override {}
  void SendWintabPacket(const WintabPacketInput&) override {}
  bool ButtonsSwapped() override { return false; }
  bool SflWindowPresent() override { return false; }
  bool CursorPos(int32_t&, int32_t&) override { return false; }
  void Trace(const char*) override {}

 private:
  KeyDispatcher& m_Dispatcher;
  ProfileList& m_Profiles;
  std::mutex& m_Lock;
  KeyFunctionHost& m_Host;
};

// A touch gesture reports its state byte (report 9, kind 0x43, byte 2) with
// every event and ends with 0: its chord stays down until then, however many
// events come in between.
TEST_F(KeyDispatchTest, TouchGestureHoldsItsKeysUntilTheGestureEnds) {
  profiles[0].List(KeyCategory::Touch) = {Function(FUNC_UNDO), Function(FUNC_WHEEL_FORWARD)};
  DeviceDescription device;
  device.TouchCount = 2;
  TabletSettings settings;
  PenState pen;
  int32_t code = 0;
  PenContext tablet{device, settings, pen, code};
  DispatchingSink sink(dispatcher, profiles, lock, host);
  auto play = [&](std::initializer_list<uint8_t> bytes) {
    uint8_t record[kReportRecordSize] = {};
    std::copy(bytes.begin(), bytes.end(), record);
    DecodeReport(tablet, PenEnvironment{}, sink, record);
    return host.Sink.Take();
  };
  EXPECT_EQ(play({9, 0x43, 1, 0x01}), "D17 D90");
  // Going on: the chord is never let go in between.
  EXPECT_EQ(play({9, 0x43, 2, 0x01}), "D17 D90");
  EXPECT_EQ(play({9, 0x43, 2, 0x00}), "D17 D90");  // no touch bit: the same gesture
  EXPECT_EQ(play({9, 0x43, 0, 0x01}), "U90 U17");
  // A gesture whose function acts on every event acts on every one.
  EXPECT_EQ(play({9, 0x43, 1, 0x02}), "W120");
  EXPECT_EQ(play({9, 0x43, 2, 0x02}), "W120");
  EXPECT_EQ(play({9, 0x43, 0, 0x02}), "W120");
  // Express keys are still presses whose lost release is made up for.
  Event(KeyCategory::Hotkey, 0, 1);
  Event(KeyCategory::Hotkey, 0, 1);
  EXPECT_EQ(host.Sink.Take(), "D65 U65 D65");
  Event(KeyCategory::Hotkey, 0, 0);
}

}  // namespace
}  // namespace corv
