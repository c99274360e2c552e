/*
 * Sends whole request messages to HandleRequest and checks both the reply bytes and what changed
 * in a fake host with two tablets. A message is a 16-bit length, a 16-bit command and a body;
 * Serve runs one and copies the reply, Body checks and strips that four-byte frame, and
 * ServeRecord reads the rest as one fixed-size record. The tests then look at the fake tablets
 * directly, so a wrong reply and a wrong state change show up separately. Later groups cover the
 * limits: counts that disagree with the bytes sent, unknown tablets, and malformed requests, which
 * still get a reply of the usual size where the command has one.
 */
#include "service/link/core/SettingsRequestHandler.h"

#include <gtest/gtest.h>

#include "shared/core/ServiceMessages.h"
#include "tests/service/link/FakeSettingsHost.h"
#include "tests/service/link/LinkMessages.h"

namespace corv::test {
namespace {

using C = SettingsCommand;

// Only the first two handles are given to the fixture's host. kUnknownHandle must stay different
// from both, since the tests use it to reach the path where no tablet is found.
constexpr uint64_t kHandleA = 0x1111222233334444ull;
constexpr uint64_t kHandleB = 0x5555666677778888ull;
constexpr uint64_t kUnknownHandle = 0xDEADull;

// Builds the record as the handler stores it, with string members. The fixed-width form that
// travels in messages is wire::KeyFunction, a different type.
KeyFunction Key(int32_t code, const std::u16string& keyStroke, const std::u16string& touchName = u"") {
  KeyFunction k;
  k.FunctionCode = code;
  k.KeyStroke = keyStroke;
  k.TouchName = touchName;
  return k;
}

// Gives each record a code and text that reveal its index: Keys(4, 50, u"def") yields codes 50 to
// 53 and texts def0 to def3. The digit is i % 10, so from the eleventh record on the texts repeat
// and only the codes stay distinct.
std::vector<KeyFunction> Keys(size_t count, int32_t firstCode, const std::u16string& prefix) {
  std::vector<KeyFunction> keys;
  for (size_t i = 0; i < count; ++i) {
    keys.push_back(Key(firstCode + static_cast<int32_t>(i), prefix + char16_t(u'0' + i % 10)));
  }
  return keys;
}

// GoogleTest builds a new fixture for each test, so changes to the tablets, profiles or counters
// do not carry over. Tablet a starts with two profiles and b with one, and several tests depend on
// those counts for their out-of-range indexes.
class SettingsRequestTest : public ::testing::Test {
 protected:
  // The reference a is taken before the second AddTablet call, so the host has to keep a tablet at
  // the same address while others are added.
  SettingsRequestTest() : a(host.AddTablet(kHandleA)), b(host.AddTablet(kHandleB)) {
    a.device.VendorId = 0x6A2E;
    a.device.ProductId = 0x0042;
    std::strcpy(a.device.ModelName, "Model A");
    a.device.MaxX = 32767;
    a.device.MaxY = 20000;
    a.device.HotkeyCount = 8;
    a.device.DialCount = 1;
    a.profiles.resize(2);
    a.profiles[0].ApplicationName = u"All";
    a.profiles[1].ApplicationName = u"paint.exe";
    a.profiles[1].ApplicationPath = u"C:\\Apps\\paint.exe";
    b.profiles.resize(1);
  }

  // Returns a copy because the next request overwrites the shared reply. The outcome is checked
  // with EXPECT, so the caller still gets the bytes after a mismatch and can report on them too.
  Bytes Serve(const Bytes& request, RequestOutcome expected = RequestOutcome::Served) {
    RequestOutcome outcome = HandleRequest(request.data(), request.size(), host, reply);
    EXPECT_EQ(outcome, expected);
    return Bytes(reply.Bytes, reply.Bytes + reply.Length);
  }

  // Checks the frame of a reply and returns its body.
  static Bytes Body(const Bytes& message, SettingsCommand command) {
    EXPECT_GE(message.size(), 4u);
    EXPECT_EQ(ReadAt<uint16_t>(message, 0), message.size());
    EXPECT_EQ(ReadAt<uint16_t>(message, 2), static_cast<uint16_t>(command));
    // A failed EXPECT does not leave the function, so this test keeps begin() + 4 from running
    // past the end of a short message.
    return message.size() >= 4 ? Bytes(message.begin() + 4, message.end()) : Bytes{};
  }

  // Record cannot be deduced from the arguments, so callers name it. The size check is exact: a
  // reply with extra bytes after the record fails just as a short one does.
  template <typename Record>
  Record ServeRecord(const Bytes& request, SettingsCommand command) {
    Bytes body = Body(Serve(request), command);
    EXPECT_EQ(body.size(), sizeof(Record));
    return ReadAt<Record>(body, 0);
  }

  // Members are initialised in declaration order. The host has to stand before a and b, because
  // their initialisers call AddTablet on it.
  FakeSettingsHost host;
  FakeTablet& a;
  FakeTablet& b;
  // One buffer serves all requests of a test, so a handler that failed to reset Length or left old
  // bytes behind would show up in a later reply.
  SettingsReply reply;
};

// This reply has no frame: the four bytes are the count itself, low byte first, so {2, 0, 0, 0}
// means two tablets and not a length of 2. Body would reject it, which is why the raw bytes are
// compared. A host without tablets answers with four zero bytes, not with an empty reply.
TEST_F(SettingsRequestTest, TabletCountIsABareU32) {
  EXPECT_EQ(Serve(Message(C::GetTabletCount)), (Bytes{2, 0, 0, 0}));
  FakeSettingsHost empty;
  Bytes request = Message(C::GetTabletCount);
  ASSERT_EQ(HandleRequest(request.data(), request.size(), empty, reply), RequestOutcome::Served);
  EXPECT_EQ(Bytes(reply.Bytes, reply.Bytes + reply.Length), (Bytes{0, 0, 0, 0}));
}

// The index travels in the eight bytes where other commands carry a handle. An index outside the
// list is not an error of the request: the outcome is still Served and the handle in the reply is
// 0, so a client has to test for 0.
TEST_F(SettingsRequestTest, TabletHandleByIndex) {
  struct Case {
    uint64_t index;
    uint64_t handle;
  };
  const Case cases[] = {
      {0, kHandleA},
      {1, kHandleB},
      {2, 0},                      // equal to the count
      {0xFFFFFFFFull, 0},          // negative low half
      {0x00000001'00000001ull, kHandleB},  // only the low half counts
  };
  for (const Case& c : cases) {
    Bytes body = Body(Serve(HandleMessage(C::GetTabletHandle, c.index)), C::GetTabletHandle);
    ASSERT_EQ(body.size(), 8u);
    EXPECT_EQ(ReadAt<uint64_t>(body, 0), c.handle) << "index " << c.index;
  }
}

TEST_F(SettingsRequestTest, TabletInfoCopiesTheModelNameAndRenamesTheGenericModel) {
  auto info = ServeRecord<wire::TabletInfo>(HandleMessage(C::GetTabletInfo, kHandleA), C::GetTabletInfo);
  // The unary plus turns a field into a temporary value. The wire records are packed (the work
  // area record is 29 bytes although it begins with a 64-bit handle), and a packed field cannot be
  // bound to the reference that EXPECT_EQ takes. It also promotes byte fields to int, so a failure
  // prints a number and not a character.
  EXPECT_EQ(+info.TabletHandle, 0u);
  EXPECT_EQ(+info.VendorId, 0x6A2E);
  EXPECT_EQ(+info.ProductId, 0x0042);
  EXPECT_STREQ(info.ModelName, "Model A");

  // This pair of ids is what makes the handler replace the model name; tablet a has other ids and
  // keeps its own.
  b.device.VendorId = 0x6A1D;
  b.device.ProductId = 0x1002;
  // Fills the name with 31 letters so that leftovers would be visible. The new name takes 5 of the
  // 32 bytes, and the count of 27 zeros below proves that the whole rest was cleared, not just
  // ended with a single NUL.
  std::memset(b.device.ModelName, 'X', 31);
  info = ServeRecord<wire::TabletInfo>(HandleMessage(C::GetTabletInfo, kHandleB), C::GetTabletInfo);
  EXPECT_EQ(std::string(info.ModelName, 5), "MDL34");
  EXPECT_EQ(std::count(info.ModelName + 5, info.ModelName + 32, 0), 27);
  EXPECT_STREQ(b.device.ModelName, "MDL34");  // from then on the tablet's name
}

TEST_F(SettingsRequestTest, CoreInfoCarriesTheDeviceDescription) {
  a.device.InfoByte = 0x5A;
  a.device.MaxPressure = 8191;
  a.device.Resolution = 5080;
  a.device.SoftkeyCount = 3;
  a.device.TouchCount = 2;
  // A value other than 0 or 1 on purpose: the reply must carry the flag as 1, not the raw 7.
  a.device.IsPenDisplay = 7;
  a.device.FirmwareVersion = 0x01020304;
  auto core = ServeRecord<wire::TabletCoreInfo>(HandleMessage(C::GetTabletCoreInfo, kHandleA),
                                                C::GetTabletCoreInfo);
  EXPECT_EQ(+core.TabletHandle, 0u);
  EXPECT_EQ(+core.InfoByte, 0x5A);
  EXPECT_EQ(+core.MaxX, 32767u);
  EXPECT_EQ(+core.MaxY, 20000u);
  EXPECT_EQ(+core.MaxPressure, 8191);
  EXPECT_EQ(+core.Resolution, 5080);
  EXPECT_EQ(+core.HotkeyCount, 8);
  EXPECT_EQ(+core.SoftkeyCount, 3);
  EXPECT_EQ(+core.DialCount, 1);
  EXPECT_EQ(+core.TouchCount, 2);
  EXPECT_EQ(+core.PenDisplay, 1);
  EXPECT_EQ(+core.FirmwareVersion, 0x01020304u);
}

TEST_F(SettingsRequestTest, PenInfoSetThenGetAndTheReplyNamesNoTablet) {
  // The four values differ so that swapped fields would be noticed. They are, in order, left,
  // middle X, middle Y and right. A successful set answers with nothing at all, not even a frame.
  wire::PenInfoRecord curve{kHandleA, 0.1f, 0.4f, 0.6f, 0.9f};
  EXPECT_TRUE(Serve(Message(C::SetUserSettingPenInfo, curve)).empty());
  EXPECT_FLOAT_EQ(a.settings.PressureMiddleY, 0.6f);

  auto got = ServeRecord<wire::PenInfoRecord>(HandleMessage(C::GetUserSettingPenInfo, kHandleA),
                                              C::GetUserSettingPenInfo);
  EXPECT_EQ(+got.TabletHandle, 0u);
  EXPECT_FLOAT_EQ(+got.PressureLeft, 0.1f);
  EXPECT_FLOAT_EQ(+got.PressureMiddleX, 0.4f);
  EXPECT_FLOAT_EQ(+got.PressureRight, 0.9f);

  // Sent back unchanged, the reply block names no tablet and changes nothing.
  got.PressureLeft = 0.3f;
  // The reply carried handle 0, so this set finds no tablet, yet it is still Served and gives no
  // sign that nothing was stored. A client that edits a record it has read must fill in the handle
  // before sending it back.
  Serve(Message(C::SetUserSettingPenInfo, got));
  EXPECT_FLOAT_EQ(a.settings.PressureLeft, 0.1f);
}

TEST_F(SettingsRequestTest, WorkAreaSetUpdatesTheMappingAndPenDisplaysKeepTheirWholeSurface) {
  // After the handle come left, top, right and bottom, then orientation, work mode, ink flag and
  // mouse rate. Each set of the area must also recompute the screen mapping, which the fake tablet
  // counts in screenMapUpdates.
  wire::WorkAreaRecord area{kHandleA, 100, 200, 3000, 2000, 180, 0, 1, 7};
  Serve(Message(C::SetUserSettingWorkAreaInfo, area));
  EXPECT_EQ(a.screenMapUpdates, 1);
  auto got = ServeRecord<wire::WorkAreaRecord>(HandleMessage(C::GetUserSettingWorkAreaInfo, kHandleA),
                                               C::GetUserSettingWorkAreaInfo);
  EXPECT_EQ(+got.TabletHandle, 0u);
  EXPECT_EQ(+got.left, 100u);
  EXPECT_EQ(+got.top, 200u);
  EXPECT_EQ(+got.right, 3000u);
  EXPECT_EQ(+got.bottom, 2000u);
  EXPECT_EQ(+got.WorkOrientation, 180);
  EXPECT_EQ(+got.TabletWorkMode, 0);
  EXPECT_EQ(+got.WindowsInk, 1);
  EXPECT_EQ(+got.MouseRate, 7);

  // On a pen display the rectangle in the request is dropped and the full surface is stored:
  // 100..200 becomes 0..32767 by 0..20000, taken from MaxX and MaxY. The other fields of the same
  // record still apply, as the mouse rate of 5 shows.
  a.device.IsPenDisplay = 1;
  area = {kHandleA, 100, 100, 200, 200, 0, 1, 0, 5};
  Serve(Message(C::SetUserSettingWorkAreaInfo, area));
  EXPECT_EQ(a.settings.WorkLeft, 0u);
  EXPECT_EQ(a.settings.WorkTop, 0u);
  EXPECT_EQ(a.settings.WorkRight, 32767u);
  EXPECT_EQ(a.settings.WorkBottom, 20000u);
  EXPECT_EQ(a.settings.MouseRate, 5);
}

TEST_F(SettingsRequestTest, ScreenMapSetKeepsTheDevicesMonitorAndPrintsTheChange) {
  // The monitor number and name belong to the device, not to the client. The request below sends 5
  // and "ignored" for them, and the get must still return these values, while the rectangle and
  // the anti-aliasing flag do come from the request.
  a.device.TabletMonitorNumber = 0xABCD1234;
  std::u16string longName(200, u'n');
  WriteWireText(a.device.MonitorName, wire::kMonitorNameUnits, u"\\\\.\\DISPLAY2");

  wire::ScreenMapRecord map{};
  map.TabletHandle = kHandleA;
  map.ScreenId = 0x77;
  map.left = -1920;
  map.top = 0;
  map.right = 0;
  map.bottom = 1080;
  map.TabletMonitorNumber = 5;
  SetText(map, offsetof(wire::ScreenMapRecord, MonitorName), wire::kMonitorNameUnits, u"ignored");
  map.AntiAliasing = 1;
  Serve(Message(C::SetUserSettingScreenMapInfo, map));
  ASSERT_EQ(host.printed.size(), 1u);
  // The line is compared exactly, with its trailing newline. The id is printed in decimal, so 0x77
  // appears as 119, and the negative left edge shows that coordinates are printed as signed
  // numbers.
  EXPECT_EQ(host.printed[0],
            "SetUserSettingScreenMapInfo m_MonitorId:119,m_MonitorLeft:-1920,m_MonitorTop:0,"
            "m_MonitorRight:0,m_MonitorBottom:1080\n");

  auto got = ServeRecord<wire::ScreenMapRecord>(HandleMessage(C::GetUserSettingScreenMapInfo, kHandleA),
                                                C::GetUserSettingScreenMapInfo);
  EXPECT_EQ(+got.TabletHandle, 0u);
  EXPECT_EQ(+got.ScreenId, 0x77u);
  EXPECT_EQ(+got.left, -1920);
  EXPECT_EQ(+got.bottom, 1080);
  EXPECT_EQ(+got.TabletMonitorNumber, 0xABCD1234u);
  EXPECT_EQ(GetText(got, offsetof(wire::ScreenMapRecord, MonitorName), wire::kMonitorNameUnits),
            u"\\\\.\\DISPLAY2");
  EXPECT_EQ(+got.AntiAliasing, 1);
}

TEST_F(SettingsRequestTest, CalibrationSuspensionBegunAndEnded) {
  // Starts from a calibrated tablet, so the test can tell keeping the old factors apart from
  // clearing them. Beginning a calibration only suspends the stored one; the factors stay in place
  // until a set brings new ones.
  a.settings.bCalibrated = 1;
  a.settings.kX = 1.5f;
  Serve(HandleMessage(C::BeginCalibration, kHandleA));
  EXPECT_EQ(a.settings.CalibrationSuspended, 1);

  // Ended without new factors: the previous ones stay.
  wire::CalibrationRecord none{kHandleA, 0, 9.f, 9.f, 9.f, 9.f};
  Serve(Message(C::SetUserSettingCalibration, none));
  EXPECT_EQ(a.settings.CalibrationSuspended, 0);
  EXPECT_EQ(a.settings.bCalibrated, 1);
  EXPECT_FLOAT_EQ(a.settings.kX, 1.5f);

  Serve(HandleMessage(C::BeginCalibration, kHandleA));
  // The second field decides whether the factors count. With 0 the 9.f values above were ignored,
  // and with any other value, here 5, they are stored and the flag becomes exactly 1. Both kinds
  // of set end the suspension.
  wire::CalibrationRecord fresh{kHandleA, 5, 1.1f, 1.2f, 1.3f, 1.4f};
  Serve(Message(C::SetUserSettingCalibration, fresh));
  EXPECT_EQ(a.settings.CalibrationSuspended, 0);
  EXPECT_EQ(a.settings.bCalibrated, 1);
  EXPECT_FLOAT_EQ(a.settings.kX, 1.1f);
  EXPECT_FLOAT_EQ(a.settings.kcLY, 1.4f);
}

TEST_F(SettingsRequestTest, CaptureBegunThenPointsReadWithTheHandleEchoed) {
  // Capture takes two requests: this one starts it, and reading the points ends it. The test
  // writes the two points in between, in place of a user marking the corners. Unlike the settings
  // records, this reply returns the tablet's handle.
  Serve(Message(C::BeginWorkAreaCapture, wire::CapturedAreaRecord{kHandleA, {}, {}}));
  EXPECT_TRUE(a.captureActive);
  a.firstPoint = {100, 200};
  a.secondPoint = {3000, 2500};
  auto got = ServeRecord<wire::CapturedAreaRecord>(
      Message(C::GetCapturedWorkArea, wire::CapturedAreaRecord{kHandleA, {}, {}}), C::GetCapturedWorkArea);
  EXPECT_FALSE(a.captureActive);
  EXPECT_EQ(+got.TabletHandle, kHandleA);
  EXPECT_EQ(+got.FirstPoint.x, 100);
  EXPECT_EQ(+got.FirstPoint.y, 200);
  EXPECT_EQ(+got.SecondPoint.x, 3000);
  EXPECT_EQ(+got.SecondPoint.y, 2500);
}

TEST_F(SettingsRequestTest, SaveReloadAndTabletValue) {
  // Saved through tablet b, so the two counters show that the handle in the request picks the
  // tablet and that the other one is left alone.
  EXPECT_TRUE(Serve(HandleMessage(C::SaveUserSetting, kHandleB)).empty());
  EXPECT_EQ(b.saves, 1);
  EXPECT_EQ(a.saves, 0);

  wire::SetTabletValueBlock value{kHandleA, 42};
  EXPECT_TRUE(Serve(Message(C::SetTabletValue, value)).empty());
  EXPECT_EQ(a.settings.TabletValue, 42u);

  EXPECT_TRUE(Serve(HandleMessage(C::ReloadUserSetting, kHandleA)).empty());
  EXPECT_EQ(a.reloads, 1);
  // A successful reload is announced by one posted message. The count is checked again after the
  // failing reload, where the attempt is counted but the number of messages must stay at one.
  ASSERT_EQ(host.posted.size(), 1u);
  EXPECT_EQ(host.posted[0].code, UserSettingReloaded);
  EXPECT_EQ(host.posted[0].lParam, 0);

  // A reload that could not load the file keeps the settings and tells nobody.
  a.reloadSucceeds = false;
  Serve(HandleMessage(C::ReloadUserSetting, kHandleA));
  EXPECT_EQ(a.reloads, 2);
  EXPECT_EQ(host.posted.size(), 1u);
}

TEST_F(SettingsRequestTest, OutputReportLengthIsBounded) {
  wire::WriteTabletReportBlock block{};
  block.TabletHandle = kHandleA;
  // Byte i holds i + 1, so the last byte of a full report is 64 and a report cut or shifted by one
  // would not match.
  for (int i = 0; i < 64; ++i) block.Report[i] = static_cast<uint8_t>(i + 1);
  block.ReportLength = 64;
  Serve(Message(C::WriteTabletReport, block));
  ASSERT_EQ(a.writtenReports.size(), 1u);
  EXPECT_EQ(a.writtenReports[0].size(), 64u);
  EXPECT_EQ(a.writtenReports[0][63], 64);

  // The block keeps its full size and only ReportLength shrinks, so exactly the first three bytes
  // go to the device. A length of 65 exceeds the array: it must be refused before any write, not
  // cut down to 64.
  block.ReportLength = 3;
  Serve(Message(C::WriteTabletReport, block));
  ASSERT_EQ(a.writtenReports.size(), 2u);
  EXPECT_EQ(a.writtenReports[1], (Bytes{1, 2, 3}));

  block.ReportLength = 65;
  Serve(Message(C::WriteTabletReport, block), RequestOutcome::Malformed);
  EXPECT_EQ(a.writtenReports.size(), 2u);
}

TEST_F(SettingsRequestTest, MonitorsAndFineMode) {
  host.monitors = {{0, 0, 1920, 1080}, {1920, -200, 3200, 824}};
  Bytes body = Body(Serve(Message(C::GetMonitorRects)), C::GetMonitorRects);
  ASSERT_EQ(body.size(), 4u + 2 * 16u);  // an 8 + 16 n message
  EXPECT_EQ(ReadAt<uint32_t>(body, 0), 2u);
  // Offset 24 skips the 4-byte count and the first 16-byte rectangle, then the left edge of the
  // second, which gives its top. The value is negative because a monitor may lie above the origin.
  EXPECT_EQ(ReadAt<int32_t>(body, 4 + 16 + 4), -200);
  EXPECT_EQ(ReadAt<int32_t>(body, 4 + 16 + 8), 3200);

  // The first rectangle is the monitor and the second the fine area within it. The host must
  // compute them once for the request, which the counter checks.
  host.fineModeRects = {{0, 0, 1920, 1080}, {800, 400, 1120, 610}};
  auto rects = ServeRecord<wire::FineModeRects>(Message(C::GetFineModeRect), C::GetFineModeRect);
  EXPECT_EQ(host.fineModeComputations, 1);
  EXPECT_EQ(+rects.FineRect.left, 800);
  EXPECT_EQ(+rects.FineRect.bottom, 610);
  EXPECT_EQ(+rects.MonitorRect.right, 1920);
}

// --- application profiles ----------------------------------------------------

TEST_F(SettingsRequestTest, AppListSetReplacesProfilesWithEmptyKeyListsAndReadsBack) {
  // Gives the old profile keys and a dial mode that must disappear. The new list also has an entry
  // named "All", so this shows that profiles are replaced as a whole and not matched by name. A
  // client therefore has to send the application list before the key lists, or it loses them.
  a.profiles[0].List(KeyCategory::Hotkey) = Keys(4, 1, u"k");
  a.profiles[0].DialMode[0] = 3;
  std::vector<wire::ApplicationEntry> apps = {WireApp(u"All", u""),
                                              WireApp(u"draw.exe", u"C:\\Draw\\draw.exe"),
                                              WireApp(u"ink.exe", u"D:\\ink.exe")};
  Serve(BlockMessage(C::SetUserSettingAppList, wire::AppListHeader{kHandleA, 3}, apps));
  ASSERT_EQ(a.profiles.size(), 3u);
  EXPECT_TRUE(a.profiles[0].List(KeyCategory::Hotkey).empty());
  EXPECT_EQ(a.profiles[0].DialMode[0], 0u);
  EXPECT_EQ(a.profiles[1].ApplicationName, u"draw.exe");
  EXPECT_EQ(a.profiles[2].ApplicationPath, u"D:\\ink.exe");

  Bytes body = Body(Serve(HandleMessage(C::GetUserSettingAppList, kHandleA)), C::GetUserSettingAppList);
  // The body starts with the 8-byte handle and the 4-byte count, and each entry takes 720 bytes.
  // Entry 1 is therefore read at 12 + 720 = 732.
  ASSERT_EQ(body.size(), 12u + 3 * 720u);
  EXPECT_EQ(ReadAt<uint64_t>(body, 0), kHandleA);
  EXPECT_EQ(ReadAt<uint32_t>(body, 8), 3u);
  auto entry = ReadAt<wire::ApplicationEntry>(body, 12 + 720);
  EXPECT_EQ(GetText(entry, offsetof(wire::ApplicationEntry, FullPath), kAppFullPathUnits),
            u"C:\\Draw\\draw.exe");
}

TEST_F(SettingsRequestTest, AppListCountsAreCheckedBeforeUse) {
  // Nine entries need 4 + 12 + 9 * 720 = 6496 bytes, more than the 5844 of the largest message,
  // while eight need 5776. In the other cases the count has to match the two entries exactly; even
  // a count that is too low is refused.
  std::vector<wire::ApplicationEntry> nine(9, WireApp(u"x.exe", u"C:\\x.exe"));
  std::vector<wire::ApplicationEntry> two(2, WireApp(u"x.exe", u"C:\\x.exe"));
  struct Case {
    const char* what;
    Bytes request;
  };
  const Case cases[] = {
      {"more profiles than a message holds", BlockMessage(C::SetUserSettingAppList,
                                                          wire::AppListHeader{kHandleA, 9}, nine)},
      {"count above the entries sent", BlockMessage(C::SetUserSettingAppList,
                                                    wire::AppListHeader{kHandleA, 3}, two)},
      {"count below the entries sent", BlockMessage(C::SetUserSettingAppList,
                                                    wire::AppListHeader{kHandleA, 1}, two)},
      {"count far above the bytes", BlockMessage(C::SetUserSettingAppList,
                                                 wire::AppListHeader{kHandleA, 0xFFFFFFFF}, two)},
  };
  for (const Case& c : cases) {
    Serve(c.request, RequestOutcome::Malformed);
    // The check has to come before the old list is dropped. Both original profiles must survive
    // each refused request, so nothing may be replaced halfway.
    EXPECT_EQ(a.profiles.size(), 2u) << c.what;
    EXPECT_EQ(a.profiles[1].ApplicationName, u"paint.exe") << c.what;
  }
}

// --- key categories -----------------------------------------------------------

TEST_F(SettingsRequestTest, SixteenExpressKeysFillTheLargestMessageAndReadBack) {
  std::vector<wire::KeyFunction> keys;
  for (uint32_t i = 0; i < 16; ++i) keys.push_back(WireKey(FUNC_KEYSTROKE, u"{CTRL}" + std::u16string(1, u'a' + i)));
  keys[5] = WireKey(FUNC_RUN, u"", u"C:\\Tools\\tool.exe");
  Bytes request = BlockMessage(C::SetUserSettingHotkeyData, wire::FunctionArrayHeader{kHandleA, 1, 16}, keys);
  // The size is 4 bytes of frame, 16 of header (handle, profile, count) and 16 records of 364
  // bytes, 5844 in total. Changing the record layout breaks this number first.
  ASSERT_EQ(request.size(), 5844u);
  Serve(request);
  const auto& hotkeys = a.profiles[1].List(KeyCategory::Hotkey);
  ASSERT_EQ(hotkeys.size(), 16u);
  EXPECT_EQ(hotkeys[15].KeyStroke, u"{CTRL}p");
  EXPECT_EQ(hotkeys[5].FunctionCode, FUNC_RUN);
  EXPECT_EQ(hotkeys[5].AppPath, u"C:\\Tools\\tool.exe");
  EXPECT_TRUE(a.profiles[0].List(KeyCategory::Hotkey).empty());

  // This get carries one unused zeroed record after its header, 20 + 364 = 384 bytes, with a count
  // of 0. Other tests send the header alone, and both forms must be served.
  wire::KeyFunction oneZeroed{};
  Bytes get = BlockMessage(C::GetUserSettingHotkeyData, wire::FunctionArrayHeader{kHandleA, 1, 0},
                           std::vector<wire::KeyFunction>{oneZeroed});
  ASSERT_EQ(get.size(), 384u);
  Bytes reply = Serve(get);
  ASSERT_EQ(reply.size(), 5844u);
  Bytes body = Body(reply, C::GetUserSettingHotkeyData);
  EXPECT_EQ(ReadAt<uint64_t>(body, 0), kHandleA);
  EXPECT_EQ(ReadAt<uint32_t>(body, 8), 1u);
  EXPECT_EQ(ReadAt<uint32_t>(body, 12), 16u);
  // Compares whole records, so the unused part of each text field must come back as it was sent,
  // not only the text up to its NUL.
  EXPECT_EQ(std::memcmp(body.data() + 16, keys.data(), 16 * sizeof(wire::KeyFunction)), 0);
}

TEST_F(SettingsRequestTest, EachCategoryGoesToItsOwnList) {
  struct Case {
    SettingsCommand set;
    SettingsCommand get;
    KeyCategory category;
  };
  const Case cases[] = {
      {C::SetUserSettingPenButtonData, C::GetUserSettingPenButtonData, KeyCategory::PenButton},
      {C::SetUserSettingHotkeyData, C::GetUserSettingHotkeyData, KeyCategory::Hotkey},
      {C::SetUserSettingSoftkeyData, C::GetUserSettingSoftkeyData, KeyCategory::Softkey},
  };
  // All three lists are written before the first is read. If two commands shared a list, the later
  // set would overwrite the earlier one and the code, 10 plus the category, would no longer match.
  for (const Case& c : cases) {
    std::vector<wire::KeyFunction> keys = {WireKey(10 + static_cast<uint32_t>(c.category), u"x")};
    Serve(BlockMessage(c.set, wire::FunctionArrayHeader{kHandleB, 0, 1}, keys));
  }
  for (const Case& c : cases) {
    const auto& list = b.profiles[0].List(c.category);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].FunctionCode, 10 + static_cast<int>(c.category));
    Bytes body = Body(Serve(Message(c.get, wire::FunctionArrayHeader{kHandleB, 0, 0})), c.get);
    ASSERT_EQ(body.size(), 16u + 364u);
    EXPECT_EQ(ReadAt<uint32_t>(body, 16), 10u + static_cast<uint32_t>(c.category));
  }
}

TEST_F(SettingsRequestTest, DialGroupsHoldFourRecordsEach) {
  std::vector<wire::DialFunctionGroup> groups(2);
  for (int g = 0; g < 2; ++g) {
    for (int m = 0; m < 4; ++m) {
      // Mode m of dial g gets the letter 'A' + g * 4 + m, which is also its index in the flat list
      // the profile keeps. Dial 1, mode 2 is record 6 and so holds 'G'.
      groups[g].Mode[m] = WireKey(FUNC_DIAL_KEYSTROKE, std::u16string(1, u'A' + g * 4 + m));
    }
  }
  Serve(BlockMessage(C::SetUserSettingDialData, wire::FunctionArrayHeader{kHandleA, 0, 2}, groups));
  const auto& dials = a.profiles[0].List(KeyCategory::Dial);
  ASSERT_EQ(dials.size(), 8u);
  EXPECT_EQ(dials[6].KeyStroke, u"G");  // mode 2 of dial 1

  Bytes body = Body(Serve(Message(C::GetUserSettingDialData, wire::FunctionArrayHeader{kHandleA, 0, 0})),
                    C::GetUserSettingDialData);
  ASSERT_EQ(body.size(), 16u + 2912u);
  // The count in the message is in groups of four, not in records: 2 here, while the profile holds
  // 8.
  EXPECT_EQ(ReadAt<uint32_t>(body, 12), 2u);
  EXPECT_EQ(std::memcmp(body.data() + 16, groups.data(), 2912), 0);
}

TEST_F(SettingsRequestTest, TouchFunctionsKeepTheirNames) {
  std::vector<wire::TouchFunction> touch = {WireTouch(u"Touch1", FUNC_UNDO, u""),
                                            WireTouch(u"Touch2", FUNC_KEYSTROKE, u"{F5}")};
  Bytes request = BlockMessage(C::SetUserSettingTouchData, wire::FunctionArrayHeader{kHandleA, 1, 2}, touch);
  // A touch record is longer than a key record, 564 bytes against 364, because it holds a name
  // along with the key function.
  EXPECT_EQ(request.size(), 20u + 2 * 564u);
  Serve(request);
  const auto& list = a.profiles[1].List(KeyCategory::Touch);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].TouchName, u"Touch2");
  EXPECT_EQ(list[1].KeyStroke, u"{F5}");

  Bytes body = Body(Serve(Message(C::GetUserSettingTouchData, wire::FunctionArrayHeader{kHandleA, 1, 0})),
                    C::GetUserSettingTouchData);
  ASSERT_EQ(body.size(), 16u + 2 * 564u);
  EXPECT_EQ(std::memcmp(body.data() + 16, touch.data(), 2 * 564), 0);
}

TEST_F(SettingsRequestTest, TextsEndAtTheirNulOrFieldWidth) {
  // Reading and writing treat a full field differently. Text without a NUL is taken at its whole
  // width, but on the way back the last unit is given up for the NUL. A text that fills its field
  // therefore loses one unit in a round trip.
  wire::KeyFunction full{};
  full.FunctionCode = FUNC_KEYSTROKE;
  for (size_t i = 0; i < kKeyStrokeUnits; ++i) full.KeyStroke[i] = u'z';  // no NUL
  for (size_t i = 0; i < kAppPathUnits; ++i) full.AppPath[i] = u'p';
  wire::KeyFunction early = WireKey(FUNC_KEYSTROKE, u"ab");
  early.KeyStroke[5] = u'!';  // after the NUL: not part of the text
  Serve(BlockMessage(C::SetUserSettingPenButtonData, wire::FunctionArrayHeader{kHandleA, 0, 2},
                     std::vector<wire::KeyFunction>{full, early}));
  const auto& pen = a.profiles[0].List(KeyCategory::PenButton);
  ASSERT_EQ(pen.size(), 2u);
  EXPECT_EQ(pen[0].KeyStroke, std::u16string(kKeyStrokeUnits, u'z'));
  EXPECT_EQ(pen[0].AppPath.size(), kAppPathUnits);
  EXPECT_EQ(pen[1].KeyStroke, u"ab");

  // Written back, a text is cut to the field width minus one and ends with a NUL.
  Bytes body = Body(Serve(Message(C::GetUserSettingPenButtonData, wire::FunctionArrayHeader{kHandleA, 0, 0})),
                    C::GetUserSettingPenButtonData);
  auto first = ReadAt<wire::KeyFunction>(body, 16);
  EXPECT_EQ(GetText(first, offsetof(wire::KeyFunction, KeyStroke), kKeyStrokeUnits),
            std::u16string(kKeyStrokeUnits - 1, u'z'));
  EXPECT_EQ(+first.KeyStroke[kKeyStrokeUnits - 1], 0);
  EXPECT_EQ(+first.AppPath[kAppPathUnits - 1], 0);
}

TEST_F(SettingsRequestTest, CategoryCountsAreCheckedBeforeUse) {
  a.profiles[0].List(KeyCategory::Hotkey) = Keys(3, 1, u"h");
  std::vector<wire::KeyFunction> seventeen(17, WireKey(1, u"x"));
  std::vector<wire::KeyFunction> two(2, WireKey(1, u"x"));
  std::vector<wire::DialFunctionGroup> fiveDials(5);
  std::vector<wire::TouchFunction> elevenTouch(11);
  Bytes cut = BlockMessage(C::SetUserSettingHotkeyData, wire::FunctionArrayHeader{kHandleA, 0, 2}, two);
  // Removes the last byte and then corrects the length, low byte first: 748 bytes become 747,
  // stored as 0xEB, 0x02. The frame is consistent again, so the request can only be refused
  // because the records do not come out whole.
  cut.pop_back();
  cut[0] = static_cast<uint8_t>(cut.size());
  cut[1] = static_cast<uint8_t>(cut.size() >> 8);
  struct Case {
    const char* what;
    Bytes request;
  };
  // The huge count is chosen for its product: 0x40000000 * 364 is a multiple of 2^32, so a size
  // computed in 32 bits would come out as 0. The list has to keep its three records after each of
  // these requests.
  const Case cases[] = {
      {"17 key functions", BlockMessage(C::SetUserSettingHotkeyData, wire::FunctionArrayHeader{kHandleA, 0, 17},
                                        seventeen)},
      {"count above the elements", BlockMessage(C::SetUserSettingHotkeyData,
                                                wire::FunctionArrayHeader{kHandleA, 0, 3}, two)},
      {"count below the elements", BlockMessage(C::SetUserSettingHotkeyData,
                                                wire::FunctionArrayHeader{kHandleA, 0, 1}, two)},
      {"huge count", BlockMessage(C::SetUserSettingHotkeyData,
                                  wire::FunctionArrayHeader{kHandleA, 0, 0x40000000}, two)},
      {"part of an element", cut},
      {"5 dial groups", BlockMessage(C::SetUserSettingHotkeyData, wire::FunctionArrayHeader{kHandleA, 0, 5},
                                     fiveDials)},
      {"11 touch functions", BlockMessage(C::SetUserSettingHotkeyData,
                                          wire::FunctionArrayHeader{kHandleA, 0, 11}, elevenTouch)},
  };
  for (const Case& c : cases) {
    Serve(c.request, RequestOutcome::Malformed);
    ASSERT_EQ(a.profiles[0].List(KeyCategory::Hotkey).size(), 3u) << c.what;
    EXPECT_EQ(a.profiles[0].List(KeyCategory::Hotkey)[2].KeyStroke, u"h2") << c.what;
  }
}

TEST_F(SettingsRequestTest, ProfileThatDoesNotExistIsLeftAloneAndGetsAnEmptyBlock) {
  std::vector<wire::KeyFunction> one = {WireKey(1, u"x")};
  // Index 2 is the first one past the two profiles. The set is Served but stores nothing and must
  // not create a profile. The get below returns the handle and index it was sent with a count of
  // 0, so the client can match the reply to its request.
  Serve(BlockMessage(C::SetUserSettingHotkeyData, wire::FunctionArrayHeader{kHandleA, 2, 1}, one));
  EXPECT_EQ(a.profiles.size(), 2u);
  for (auto& p : a.profiles) EXPECT_TRUE(p.List(KeyCategory::Hotkey).empty());

  Bytes body = Body(Serve(Message(C::GetUserSettingHotkeyData, wire::FunctionArrayHeader{kHandleA, 7, 0})),
                    C::GetUserSettingHotkeyData);
  ASSERT_EQ(body.size(), 16u);
  EXPECT_EQ(ReadAt<uint64_t>(body, 0), kHandleA);
  EXPECT_EQ(ReadAt<uint32_t>(body, 8), 7u);
  EXPECT_EQ(ReadAt<uint32_t>(body, 12), 0u);
}

TEST_F(SettingsRequestTest, RepliesNeverExceedOneMessage) {
  // Profiles loaded from a file may hold more than the link carries.
  a.profiles[0].List(KeyCategory::Hotkey) = Keys(40, 1, u"h");
  a.profiles[0].List(KeyCategory::Dial) = Keys(30, 1, u"d");
  a.profiles[0].List(KeyCategory::Touch) = Keys(25, 1, u"t");
  a.profiles.resize(20);
  struct Case {
    SettingsCommand command;
    size_t length;
    uint32_t count;
  };
  // The reply is cut to whole elements that fit: 16 of 40 keys; 4 groups of four from 30 dial
  // records; 10 of 25 touch functions, as an eleventh would make 6224 bytes. The count must state
  // what was sent, not what the profile holds.
  const Case cases[] = {{C::GetUserSettingHotkeyData, 5844, 16},
                        {C::GetUserSettingDialData, 5844, 4},
                        {C::GetUserSettingTouchData, 5660, 10}};
  for (const Case& c : cases) {
    Bytes reply = Serve(Message(c.command, wire::FunctionArrayHeader{kHandleA, 0, 0}));
    EXPECT_EQ(reply.size(), c.length);
    EXPECT_EQ(ReadAt<uint32_t>(reply, 16), c.count);
  }
  // Of the 20 profiles 8 fit, giving 16 + 8 * 720 = 5776 bytes. The count lies at offset 12 here,
  // not 16, because this header has no profile index.
  Bytes apps = Serve(HandleMessage(C::GetUserSettingAppList, kHandleA));
  EXPECT_EQ(apps.size(), 5776u);
  EXPECT_EQ(ReadAt<uint32_t>(apps, 12), 8u);
}

// --- resets -------------------------------------------------------------------

class ResetTest : public SettingsRequestTest {
 protected:
  // Runs after the base constructor, which has already given a its two profiles. The user's
  // records hold codes 1 to 4 and the defaults 50 to 53, so each record tells which side it came
  // from.
  ResetTest() {
    a.profiles[1].List(KeyCategory::Hotkey) = Keys(4, 1, u"user");
    a.defaultKeys[static_cast<int>(KeyCategory::Hotkey)] = Keys(4, 50, u"def");
  }
  Bytes Reset(SettingsCommand command, uint32_t profile, int32_t item) {
    return Body(Serve(Message(command, wire::ResetFunctionRequest{kHandleA, profile, item})), command);
  }
  const std::vector<KeyFunction>& Hotkeys() { return a.profiles[1].List(KeyCategory::Hotkey); }
};

TEST_F(ResetTest, OneItemChangesOnlyThatRecordAndRepliesAll) {
  // Only record 2 takes its default, code 50 + 2 = 52, but the reply carries the complete list, so
  // the client can refresh its view without another get.
  Bytes body = Reset(C::ResetUserSettingHotkeyData, 1, 2);
  EXPECT_EQ(Hotkeys()[2].KeyStroke, u"def2");
  EXPECT_EQ(Hotkeys()[2].FunctionCode, 52);
  EXPECT_EQ(Hotkeys()[1].KeyStroke, u"user1");
  EXPECT_EQ(Hotkeys()[3].KeyStroke, u"user3");
  ASSERT_EQ(body.size(), 16u + 4 * 364u);
  EXPECT_EQ(ReadAt<uint64_t>(body, 0), kHandleA);
  EXPECT_EQ(ReadAt<uint32_t>(body, 8), 1u);
  EXPECT_EQ(ReadAt<uint32_t>(body, 12), 4u);
  auto record2 = ReadAt<wire::KeyFunction>(body, 16 + 2 * 364);
  EXPECT_EQ(GetText(record2, offsetof(wire::KeyFunction, KeyStroke), kKeyStrokeUnits), u"def2");
  auto record3 = ReadAt<wire::KeyFunction>(body, 16 + 3 * 364);
  EXPECT_EQ(GetText(record3, offsetof(wire::KeyFunction, KeyStroke), kKeyStrokeUnits), u"user3");
}

TEST_F(ResetTest, AllItemsAndItemsWithoutADefault) {
  // With only three defaults for four records, a reset of all (-1) replaces what it can and leaves
  // record 3 as the user set it. The list is neither shortened nor filled with an empty record.
  a.defaultKeys[static_cast<int>(KeyCategory::Hotkey)] = Keys(3, 50, u"def");  // one short
  Reset(C::ResetUserSettingHotkeyData, 1, -1);
  EXPECT_EQ(Hotkeys()[0].KeyStroke, u"def0");
  EXPECT_EQ(Hotkeys()[2].KeyStroke, u"def2");
  EXPECT_EQ(Hotkeys()[3].KeyStroke, u"user3");  // no default for it: kept

  // An item of 4 is one past the last record, and -2 must not be taken for the -1 that means all.
  // Such a request is still Served and replies with the unchanged list.
  for (int32_t item : {4, 9, -2}) {  // neither -1 nor a record
    a.profiles[1].List(KeyCategory::Hotkey) = Keys(4, 1, u"user");
    Bytes body = Reset(C::ResetUserSettingHotkeyData, 1, item);
    EXPECT_EQ(body.size(), 16u + 4 * 364u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Hotkeys()[i].FunctionCode, 1 + i) << item;
  }

  a.defaultKeys[static_cast<int>(KeyCategory::Hotkey)].reset();  // the default file has none
  Reset(C::ResetUserSettingHotkeyData, 1, -1);
  EXPECT_EQ(Hotkeys()[0].KeyStroke, u"user0");
}

TEST_F(ResetTest, DialResetRepliesTheTabletsDialCountWhateverTheProfileHolds) {
  a.profiles[0].List(KeyCategory::Dial) = Keys(8, 1, u"user");
  a.defaultKeys[static_cast<int>(KeyCategory::Dial)] = Keys(12, 60, u"def");
  Bytes reply = Serve(Message(C::ResetUserSettingDialData, wire::ResetFunctionRequest{kHandleA, 0, -1}));
  // The reply covers the dials the tablet has, not those in the profile: one group, 20 + 4 * 364 =
  // 1476 bytes. Only those four records are reset, although the profile holds 8 and the defaults
  // 12.
  ASSERT_EQ(reply.size(), 1476u);
  EXPECT_EQ(ReadAt<uint32_t>(reply, 16), 1u);
  const auto& dials = a.profiles[0].List(KeyCategory::Dial);
  ASSERT_EQ(dials.size(), 8u);
  EXPECT_EQ(dials[3].KeyStroke, u"def3");   // the one dial the tablet has
  EXPECT_EQ(dials[4].KeyStroke, u"user4");  // beyond the scratch: kept

  // One mode of the dial: ResetItem counts single records.
  a.profiles[0].List(KeyCategory::Dial) = Keys(8, 1, u"user");
  // The assignment above fills the same list object again, so the reference dials still shows the
  // current records. Item 2 is a single mode of the dial, and its neighbours keep the user's
  // values.
  Serve(Message(C::ResetUserSettingDialData, wire::ResetFunctionRequest{kHandleA, 0, 2}));
  EXPECT_EQ(dials[2].KeyStroke, u"def2");
  EXPECT_EQ(dials[1].KeyStroke, u"user1");

  // A profile with fewer records than the tablet's dials: zeroed groups fill the reply.
  a.device.DialCount = 2;
  a.profiles[1].List(KeyCategory::Dial).clear();
  reply = Serve(Message(C::ResetUserSettingDialData, wire::ResetFunctionRequest{kHandleA, 1, -1}));
  // Two zeroed groups are sent because the tablet has two dials, yet the count is 0 because the
  // profile has no records. A client cannot derive the size of this reply from its count.
  ASSERT_EQ(reply.size(), 20u + 2 * 1456u);
  EXPECT_EQ(ReadAt<uint32_t>(reply, 16), 0u);
  EXPECT_TRUE(std::all_of(reply.begin() + 20, reply.end(), [](uint8_t v) { return v == 0; }));

  // A device that claims more dials than a message holds.
  a.device.DialCount = 200;
  reply = Serve(Message(C::ResetUserSettingDialData, wire::ResetFunctionRequest{kHandleA, 0, -1}));
  // A dial count of 200 is held to the four groups that fit: 20 + 4 * 1456 = 5844 bytes.
  EXPECT_EQ(reply.size(), 5844u);
}

TEST_F(ResetTest, TouchResetRestoresTheName) {
  a.profiles[0].List(KeyCategory::Touch) = {Key(1, u"u", u"Mine")};
  a.defaultKeys[static_cast<int>(KeyCategory::Touch)] = std::vector<KeyFunction>{Key(8, u"", u"Touch1")};
  Bytes body = Reset(C::ResetUserSettingTouchData, 0, 0);
  EXPECT_EQ(a.profiles[0].List(KeyCategory::Touch)[0].TouchName, u"Touch1");
  ASSERT_EQ(body.size(), 16u + 564u);
  auto touch = ReadAt<wire::TouchFunction>(body, 16);
  EXPECT_EQ(GetText(touch, offsetof(wire::TouchFunction, TouchName), kTouchNameUnits), u"Touch1");
  EXPECT_EQ(+touch.Function.FunctionCode, 8u);
}

TEST_F(ResetTest, RecordResetsApplyTheDefaultAndReplyItWithoutHandle) {
  a.settings.PressureLeft = 0.7f;
  a.defaultPenInfo = wire::PenInfoRecord{0, 0.f, 0.5f, 0.5f, 1.f};
  // The 9s in the request must have no effect; a reset reads only the handle from it. The resets
  // below send just the 8-byte handle, and both forms are accepted.
  auto pen = ServeRecord<wire::PenInfoRecord>(
      Message(C::ResetUserSettingPenInfo, wire::PenInfoRecord{kHandleA, 9, 9, 9, 9}), C::ResetUserSettingPenInfo);
  EXPECT_EQ(+pen.TabletHandle, 0u);
  EXPECT_FLOAT_EQ(+pen.PressureMiddleX, 0.5f);
  EXPECT_FLOAT_EQ(a.settings.PressureLeft, 0.f);

  a.device.IsPenDisplay = 1;
  a.defaultWorkArea = wire::WorkAreaRecord{0, 10, 10, 20, 20, 180, 1, 1, 3};
  auto area = ServeRecord<wire::WorkAreaRecord>(HandleMessage(C::ResetUserSettingWorkAreaInfo, kHandleA),
                                                C::ResetUserSettingWorkAreaInfo);
  EXPECT_EQ(+area.TabletHandle, 0u);
  // The reply shows what was stored, not the default record: its right edge of 20 became 32767
  // because the tablet is now a pen display. The default goes through the same rule as a set and
  // also updates the screen mapping.
  EXPECT_EQ(+area.right, 32767u);  // as applied on a pen display
  EXPECT_EQ(+area.WorkOrientation, 180);
  EXPECT_EQ(a.settings.WorkBottom, 20000u);
  EXPECT_EQ(a.screenMapUpdates, 1);

  wire::ScreenMapRecord defaultMap{};
  defaultMap.ScreenId = SCREEN_MAP_PART;
  defaultMap.right = 800;
  a.defaultScreenMap = defaultMap;
  auto map = ServeRecord<wire::ScreenMapRecord>(HandleMessage(C::ResetUserSettingScreenMapInfo, kHandleA),
                                                C::ResetUserSettingScreenMapInfo);
  EXPECT_EQ(+map.ScreenId, SCREEN_MAP_PART);
  EXPECT_EQ(a.settings.m_MonitorRight, 800);
  EXPECT_EQ(host.printed.size(), 1u);

  a.settings.kX = 3.f;
  // The flag in this default is 0, yet its factors are applied. That differs from a set, where a
  // flag of 0 leaves the old factors in place.
  a.defaultCalibration = wire::CalibrationRecord{0, 0, 1.f, 1.f, 1.f, 1.f};
  EXPECT_TRUE(Serve(HandleMessage(C::ResetUserSettingCalibration, kHandleA)).empty());
  EXPECT_FLOAT_EQ(a.settings.kX, 1.f);
}

TEST_F(ResetTest, RecordResetWithoutADefaultKeepsAndRepliesTheSettingsInUse) {
  // No default is assigned in this test, so each reset has nothing to apply. It is still Served,
  // and the reply holds the settings in use, which lets a client treat both cases alike.
  a.settings.PressureRight = 0.8f;
  a.settings.WorkRight = 1234;
  a.settings.m_MonitorId = 0x99;
  a.settings.kX = 3.f;
  auto pen = ServeRecord<wire::PenInfoRecord>(HandleMessage(C::ResetUserSettingPenInfo, kHandleA),
                                              C::ResetUserSettingPenInfo);
  EXPECT_FLOAT_EQ(+pen.PressureRight, 0.8f);
  EXPECT_FLOAT_EQ(a.settings.PressureRight, 0.8f);
  auto area = ServeRecord<wire::WorkAreaRecord>(HandleMessage(C::ResetUserSettingWorkAreaInfo, kHandleA),
                                                C::ResetUserSettingWorkAreaInfo);
  EXPECT_EQ(+area.right, 1234u);
  auto map = ServeRecord<wire::ScreenMapRecord>(HandleMessage(C::ResetUserSettingScreenMapInfo, kHandleA),
                                                C::ResetUserSettingScreenMapInfo);
  EXPECT_EQ(+map.ScreenId, 0x99u);
  EXPECT_EQ(+map.TabletHandle, 0u);
  Serve(HandleMessage(C::ResetUserSettingCalibration, kHandleA));
  EXPECT_FLOAT_EQ(a.settings.kX, 3.f);
}

// --- one reply for every request that has one ----------------------------------

struct ReplyShape {
  SettingsCommand command;
  size_t requestBody;  // body bytes the client sends
  size_t replyLength;  // normal shape with nothing to report
};

// Reply lengths include the 4-byte frame. Key lists have 20 bytes (frame, handle, profile, count),
// the application list 16, and records their full size. The body sizes for key gets include one
// unused element, such as 16 + 364 = 380 or, for a dial group, 16 + 1456 = 1472.
const ReplyShape kEmptyShapes[] = {
    {C::GetTabletInfo, 8, 48},
    {C::GetTabletCoreInfo, 8, 35},
    {C::GetUserSettingPenInfo, 8, 28},
    {C::GetUserSettingWorkAreaInfo, 8, 33},
    {C::GetUserSettingScreenMapInfo, 8, 297},
    {C::GetTabletHandle, 8, 12},
    {C::GetUserSettingAppList, 8, 16},
    {C::GetUserSettingPenButtonData, 380, 20},
    {C::GetUserSettingHotkeyData, 380, 20},
    {C::GetUserSettingDialData, 1472, 20},
    {C::GetUserSettingTouchData, 580, 20},
    {C::GetUserSettingSoftkeyData, 380, 20},
    {C::GetCapturedWorkArea, 24, 28},
    {C::ResetUserSettingPenInfo, 24, 28},
    {C::ResetUserSettingWorkAreaInfo, 29, 33},
    {C::ResetUserSettingScreenMapInfo, 293, 297},
    {C::ResetUserSettingPenButtonData, 16, 20},
    {C::ResetUserSettingHotkeyData, 16, 20},
    {C::ResetUserSettingDialData, 16, 20},
    {C::ResetUserSettingTouchData, 16, 20},
    {C::ResetUserSettingSoftkeyData, 16, 20},
};

TEST_F(SettingsRequestTest, UnknownTabletGetsTheEmptyReplyOfTheNormalShape) {
  for (const ReplyShape& s : kEmptyShapes) {
    Bytes body(s.requestBody, 0);
    // This command reads the field as an index, so it gets 5, which is past the two tablets of the
    // host.
    const uint64_t handle = s.command == C::GetTabletHandle ? 5 : kUnknownHandle;
    std::memcpy(body.data(), &handle, 8);
    Bytes reply = Serve(Message(s.command, body.data(), body.size()));
    ASSERT_EQ(reply.size(), s.replyLength) << std::hex << static_cast<int>(s.command);
    Body(reply, s.command);
    // Past the echoed handle every byte is zero (the profile index sent was 0).
    const bool echoesHandle = s.replyLength == 16 || s.replyLength == 20 || s.command == C::GetCapturedWorkArea;
    // Checking starts at 12 when the reply returns the handle (4 bytes of frame and 8 of handle),
    // otherwise at 4. A count or field left over from an earlier reply in the shared buffer would
    // be found here.
    for (size_t i = echoesHandle ? 12 : 4; i < reply.size(); ++i) {
      ASSERT_EQ(reply[i], 0) << std::hex << static_cast<int>(s.command) << " byte " << std::dec << i;
    }
    if (echoesHandle) {
      EXPECT_EQ(ReadAt<uint64_t>(reply, 4), kUnknownHandle);
    }
  }
  EXPECT_TRUE(host.printed.empty());
}

TEST_F(SettingsRequestTest, MalformedRequestsChangeNothingAndStillGetTheirReply) {
  // The default differs from the 0.25 set below, so a malformed reset that was carried out anyway
  // would change the value and be noticed at the end.
  a.defaultPenInfo = wire::PenInfoRecord{0, 0.f, 0.5f, 0.5f, 1.f};
  a.settings.PressureLeft = 0.25f;
  for (const ReplyShape& s : kEmptyShapes) {
    Bytes body(s.requestBody, 0);
    std::memcpy(body.data(), &kHandleA, 8);
    Bytes longer = Message(s.command, body.data(), body.size());
    // Raising the low byte is enough, since none of the lengths in the table ends in 0xFF and so
    // no carry is needed.
    longer[0] += 1;  // Length claims a byte more than was received
    Bytes reply = Serve(longer, RequestOutcome::Malformed);
    // The handle is a known one here, yet the reply has its empty size. Even the dial reset gives
    // 20 bytes and not the 1476 it would for this tablet, so a malformed request is refused before
    // its tablet matters.
    EXPECT_EQ(reply.size(), s.replyLength) << std::hex << static_cast<int>(s.command);
    Bytes shorter = Message(s.command, body.data(), 6);  // not even a whole handle
    reply = Serve(shorter, RequestOutcome::Malformed);
    EXPECT_EQ(reply.size(), s.replyLength) << std::hex << static_cast<int>(s.command);
  }
  EXPECT_FLOAT_EQ(a.settings.PressureLeft, 0.25f);
  Bytes count = Message(C::GetTabletCount);
  // One byte more than the length says is malformed too; the two must agree exactly. The reply is
  // still the bare 4-byte count.
  count.push_back(0);
  EXPECT_EQ(Serve(count, RequestOutcome::Malformed).size(), 4u);
  Bytes rects = Message(C::GetFineModeRect);
  rects[0] = 5;
  EXPECT_EQ(Serve(rects, RequestOutcome::Malformed).size(), 36u);
  // The request has to be refused before the host is asked to compute anything. Its 36-byte reply
  // is the frame and two 16-byte rectangles.
  EXPECT_EQ(host.fineModeComputations, 0);
}

TEST_F(SettingsRequestTest, ShortSetsChangeNothing) {
  a.settings.PressureLeft = 0.25f;
  a.settings.WorkRight = 5;
  a.settings.m_MonitorId = 3;
  a.settings.kX = 2.f;
  // Set beforehand because a calibration set normally ends the suspension. A cut one must not: the
  // suspension stays until a complete request arrives.
  a.settings.CalibrationSuspended = 1;
  wire::PenInfoRecord pen{kHandleA, 1, 1, 1, 1};
  wire::WorkAreaRecord area{kHandleA, 1, 1, 1, 1, 0, 0, 0, 0};
  wire::ScreenMapRecord map{};
  map.TabletHandle = kHandleA;
  wire::CalibrationRecord calibration{kHandleA, 1, 9, 9, 9, 9};
  wire::SetTabletValueBlock value{kHandleA, 7};
  // Each request is a little short of its record, and the save has half a handle. The handle of
  // the others is whole and valid, so only the size check stands between them and the tablet.
  const Bytes requests[] = {
      Message(C::SetUserSettingPenInfo, &pen, sizeof(pen) - 1),
      Message(C::SetUserSettingWorkAreaInfo, &area, sizeof(area) - 1),
      Message(C::SetUserSettingScreenMapInfo, &map, sizeof(map) - 1),
      Message(C::SetUserSettingCalibration, &calibration, sizeof(calibration) - 4),
      Message(C::SetTabletValue, &value, sizeof(value) - 2),
      Message(C::SaveUserSetting, &kHandleA, 4),
  };
  for (const Bytes& r : requests) EXPECT_TRUE(Serve(r, RequestOutcome::Malformed).empty());
  EXPECT_FLOAT_EQ(a.settings.PressureLeft, 0.25f);
  EXPECT_EQ(a.settings.WorkRight, 5u);
  EXPECT_EQ(a.settings.m_MonitorId, 3u);
  EXPECT_FLOAT_EQ(a.settings.kX, 2.f);
  EXPECT_EQ(a.settings.CalibrationSuspended, 1);
  EXPECT_EQ(a.settings.TabletValue, 0u);
  EXPECT_EQ(a.saves, 0);
  EXPECT_EQ(a.screenMapUpdates, 0);
}

TEST_F(SettingsRequestTest, ShortReadsAndForeignCodesAreIgnored) {
  const uint8_t three[] = {3, 0, 0};
  // Three bytes cannot hold the length and command, so there is no command to answer. The outcome
  // is Ignored, not Malformed, and the reply is empty.
  EXPECT_EQ(HandleRequest(three, 3, host, reply), RequestOutcome::Ignored);
  EXPECT_EQ(reply.Length, 0u);
  // Codes outside the command table get no reply at all, in contrast to a malformed request for a
  // known command. A valid handle is sent, so any action taken by mistake would show in the
  // counters of tablet a.
  for (uint16_t code : {0x1006, 0x100E, 0x1014, 0x2006, 0x2007, 0x0000, 0xFFFF}) {
    Bytes request = Message(static_cast<SettingsCommand>(code), &kHandleA, 8);
    EXPECT_TRUE(Serve(request, RequestOutcome::Ignored).empty()) << code;
  }
  EXPECT_EQ(a.saves + a.reloads + a.screenMapUpdates, 0);
}

}  // namespace
}  // namespace corv::test

namespace corv::test {
namespace {

// The command table against the handlers: every command of the link replies
// in the shape the table gives it, and one byte short of its request size is
// malformed (for commands with a reply, still answered in that shape).
TEST_F(SettingsRequestTest, EveryCommandRepliesInTheShapeOfItsTableEntry) {
  int commands = 0;
  // The counter is wider than a command code because a 16-bit one would wrap from 0xFFFF to 0 and
  // never end the loop.
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    const SettingsCommandShape* shape = FindSettingsCommandShape(static_cast<uint16_t>(code));
    if (shape == nullptr) continue;
    ++commands;
    ASSERT_EQ(static_cast<uint32_t>(shape->Command), code);
    ASSERT_LE(shape->RequestSize, kSettingsMessageMax - 4u);
    Bytes body(shape->RequestSize, 0);
    // Only a body of at least 8 bytes has room for a handle; shorter ones stay zero. The unknown
    // handle keeps the sweep from changing a tablet, although it sends every set, save and reload.
    if (body.size() >= 8) std::memcpy(body.data(), &kUnknownHandle, 8);
    const auto command = static_cast<SettingsCommand>(code);
    auto checkShape = [&](const Bytes& replyBytes) {
      switch (shape->Reply) {
        // The enum needs its namespace here because the struct of the same name declared above for
        // the table of lengths hides it.
        case corv::ReplyShape::None:
          EXPECT_TRUE(replyBytes.empty()) << std::hex << code;
          break;
        case corv::ReplyShape::Count:
          EXPECT_EQ(replyBytes.size(), 4u) << std::hex << code;
          break;
        case corv::ReplyShape::Record:
          EXPECT_EQ(replyBytes.size(), 4 + shape->ReplySize) << std::hex << code;
          Body(replyBytes, command);
          break;
        case corv::ReplyShape::Block:
          EXPECT_GE(replyBytes.size(), 8u) << std::hex << code;  // at least a count
          Body(replyBytes, command);
          break;
      }
    };
    checkShape(Serve(Message(command, body.data(), body.size())));
    // A command without a body has no byte to take away, so only its complete form is tried.
    if (shape->RequestSize > 0) {
      checkShape(Serve(Message(command, body.data(), body.size() - 1), RequestOutcome::Malformed));
    }
  }
  // Pins the size of the command table. A command added or removed there needs this number changed
  // as well, which makes such a change deliberate.
  EXPECT_EQ(commands, 41);
  EXPECT_EQ(a.saves + a.reloads + a.screenMapUpdates, 0);
}

}  // namespace
}  // namespace corv::test
