/*
 * Checks that a tablet model's settings survive the way through the XML file, using
 * ReadTabletSettings and WriteTabletSettings on real files in a temporary folder. A test puts a
 * document at Path() and then works through Load and Save, which open the file anew on each call,
 * so a value that reads back must have come from the disk. The ExpectSame helpers compare the
 * results field by field, and RandomSettings supplies values that the text form can hold without
 * loss. Further tests cover bounds on counts and values, missing elements, and the shipped files.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "service/store/SettingsFile.h"
#include "tests/service/store/SettingsStoreFixture.h"

namespace corv {
namespace {

using test::ReadFileBytes;
using test::SettingsStoreTest;
using test::WriteFileBytes;

// Floats are compared exactly, not nearly, so both sides must hold values that six decimals can
// carry.
void ExpectSameSettings(const TabletSettings& a, const TabletSettings& b) {
  EXPECT_EQ(a.PressureLeft, b.PressureLeft);
  EXPECT_EQ(a.PressureMiddleX, b.PressureMiddleX);
  EXPECT_EQ(a.PressureMiddleY, b.PressureMiddleY);
  EXPECT_EQ(a.PressureRight, b.PressureRight);
  EXPECT_EQ(a.WorkLeft, b.WorkLeft);
  EXPECT_EQ(a.WorkTop, b.WorkTop);
  EXPECT_EQ(a.WorkRight, b.WorkRight);
  EXPECT_EQ(a.WorkBottom, b.WorkBottom);
  EXPECT_EQ(a.WorkOrientation, b.WorkOrientation);
  EXPECT_EQ(a.WindowsInk, b.WindowsInk);
  EXPECT_EQ(a.TabletWorkMode, b.TabletWorkMode);
  EXPECT_EQ(a.MouseRate, b.MouseRate);
  EXPECT_EQ(a.AntiAliasing, b.AntiAliasing);
  EXPECT_EQ(a.m_MonitorId, b.m_MonitorId);
  EXPECT_EQ(a.m_MonitorLeft, b.m_MonitorLeft);
  EXPECT_EQ(a.m_MonitorTop, b.m_MonitorTop);
  EXPECT_EQ(a.m_MonitorRight, b.m_MonitorRight);
  EXPECT_EQ(a.m_MonitorBottom, b.m_MonitorBottom);
  EXPECT_EQ(a.bCalibrated, b.bCalibrated);
  EXPECT_EQ(a.kX, b.kX);
  EXPECT_EQ(a.kY, b.kY);
  EXPECT_EQ(a.kcLX, b.kcLX);
  EXPECT_EQ(a.kcLY, b.kcLY);
}

// Sizes are asserted before the loops because b is indexed with a's positions. A fatal assertion
// leaves only this function; the calling test goes on.
void ExpectSameProfiles(const ProfileList& a, const ProfileList& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t p = 0; p < a.size(); ++p) {
    SCOPED_TRACE("profile " + std::to_string(p));
    EXPECT_EQ(a[p].ApplicationName, b[p].ApplicationName);
    EXPECT_EQ(a[p].ApplicationPath, b[p].ApplicationPath);
    for (int c = 0; c < kKeyCategoryCount; ++c) {
      const auto& la = a[p].Lists[c];
      const auto& lb = b[p].Lists[c];
      ASSERT_EQ(la.size(), lb.size()) << "category " << c;
      for (size_t k = 0; k < la.size(); ++k) {
        EXPECT_EQ(la[k].FunctionCode, lb[k].FunctionCode) << c << "/" << k;
        EXPECT_EQ(la[k].KeyStroke, lb[k].KeyStroke) << c << "/" << k;
        EXPECT_EQ(la[k].AppPath, lb[k].AppPath) << c << "/" << k;
        EXPECT_EQ(la[k].TouchName, lb[k].TouchName) << c << "/" << k;
      }
    }
  }
}

void ExpectSameStored(const StoredTabletSettings& a, const StoredTabletSettings& b) {
  ExpectSameSettings(a.Settings, b.Settings);
  EXPECT_EQ(a.TabletMonitorNumber, b.TabletMonitorNumber);
  // Both must have profiles or both must lack them, otherwise the comparison below would
  // dereference an empty optional.
  ASSERT_EQ(a.Profiles.has_value(), b.Profiles.has_value());
  if (a.Profiles) ExpectSameProfiles(*a.Profiles, *b.Profiles);
}

// Adds one more file to the store fixture's temporary folder, apart from the user file and the
// default file, so a test can fill it with any document.
class TabletSettingsFileTest : public SettingsStoreTest {
 protected:
  std::wstring Path() const { return m_Folder.File(L"settings.xml"); }

  // Reads one model into freshly constructed settings, so whatever comes back is from the file or
  // is a default. The checks are non-fatal because the function returns a value; expectFound is
  // what ReadTabletSettings should report.
  StoredTabletSettings Load(uint16_t vendor, uint16_t product, bool expectFound = true) {
    XmlFile file(Path().c_str());
    EXPECT_EQ(file.Load(), 0);
    StoredTabletSettings stored;
    EXPECT_EQ(ReadTabletSettings(file, vendor, product, stored), expectFound);
    return stored;
  }

  // Loads the document before changing it, so that other models, comments and unknown elements are
  // still there when it is saved. A failed load ends the function before anything is written.
  void Save(uint16_t vendor, uint16_t product, const StoredTabletSettings& stored) {
    XmlFile file(Path().c_str());
    ASSERT_EQ(file.Load(), 0);
    // Settings without profiles are written with an empty list, which gives a CurrentUseCount of
    // 0.
    WriteTabletSettings(file, vendor, product, stored.Settings, stored.TabletMonitorNumber,
                        stored.Profiles ? *stored.Profiles : ProfileList());
    ASSERT_EQ(file.Save(), S_OK);
  }
};

// Values a file can hold exactly: floats with six decimals, bounded counts.
StoredTabletSettings RandomSettings(std::mt19937& random) {
  auto number = [&](int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(random); };
  // A whole number of millionths from -2 to 2, for example 1234567 for 1.234567. Floats in that
  // range lie closer together than a millionth, so six decimals are enough to find the same float
  // again.
  auto decimal = [&] { return static_cast<float>(number(-2000000, 2000000)) / 1000000.0f; };
  auto text = [&](size_t maxUnits) {
    // Markup characters, quotes, a backslash and letters outside ASCII are included so that
    // escaping and encoding are tried as well.
    static const char16_t kUnits[] = u"abcXYZ019 {}&<>\"'\u00e9\u6ed1\\:";
    std::u16string s;
    size_t length = static_cast<size_t>(number(0, static_cast<int64_t>(maxUnits)));
    // The array has 22 elements: 21 characters and the terminator. Subtracting 2 gives 20, the
    // last character's index, because the distribution includes its upper bound.
    for (size_t i = 0; i < length; ++i) s += kUnits[number(0, sizeof(kUnits) / sizeof(kUnits[0]) - 2)];
    // Leading and trailing blanks are not kept by the document.
    while (!s.empty() && s.front() == u' ') s.erase(s.begin());
    while (!s.empty() && s.back() == u' ') s.pop_back();
    return s;
  };
  StoredTabletSettings stored;
  TabletSettings& s = stored.Settings;
  s.PressureLeft = decimal();
  s.PressureMiddleX = decimal();
  s.PressureMiddleY = decimal();
  s.PressureRight = decimal();
  // WorkLeft, like the monitor id below, covers all 32 bits, so values above INT32_MAX are tried
  // too.
  s.WorkLeft = static_cast<uint32_t>(number(0, 0xFFFFFFFF));
  s.WorkTop = static_cast<uint32_t>(number(0, 60000));
  s.WorkRight = static_cast<uint32_t>(number(0, 60000));
  s.WorkBottom = static_cast<uint32_t>(number(0, 60000));
  s.WorkOrientation = static_cast<uint16_t>(number(0, 65535));
  s.WindowsInk = static_cast<int32_t>(number(INT32_MIN, INT32_MAX));
  s.TabletWorkMode = static_cast<int32_t>(number(0, 1));
  // Stays within 1 to 10, since a value outside would be bounded on reading and not compare equal.
  s.MouseRate = static_cast<uint8_t>(number(1, 10));
  s.AntiAliasing = static_cast<int32_t>(number(0, 1));
  s.m_MonitorId = static_cast<uint32_t>(number(0, 0xFFFFFFFF));
  s.m_MonitorLeft = static_cast<int32_t>(number(-5000, 5000));
  s.m_MonitorTop = static_cast<int32_t>(number(-5000, 5000));
  s.m_MonitorRight = static_cast<int32_t>(number(-5000, 5000));
  s.m_MonitorBottom = static_cast<int32_t>(number(-5000, 5000));
  s.bCalibrated = 1;  // so that Calibration is written and read
  s.kX = decimal();
  s.kY = decimal();
  s.kcLX = decimal();
  s.kcLY = decimal();
  stored.TabletMonitorNumber = static_cast<uint32_t>(number(0, 0xFFFFFFFF));
  // At most 8 profiles, because a read returns no more than that.
  ProfileList profiles(static_cast<size_t>(number(0, 8)));
  for (ApplicationProfile& profile : profiles) {
    profile.ApplicationName = text(99);
    profile.ApplicationPath = text(259);
    for (int c = 0; c < kKeyCategoryCount; ++c) {
      KeyCategory category = static_cast<KeyCategory>(c);
      // The limits are those of a read, 10 touch records and 16 of the others; a longer list would
      // come back shorter and fail the comparison.
      size_t count = static_cast<size_t>(number(0, category == KeyCategory::Touch ? 10 : 16));
      for (size_t k = 0; k < count; ++k) {
        KeyFunction key;
        key.FunctionCode = static_cast<int32_t>(number(0, 100));
        key.KeyStroke = text(60);
        if (category != KeyCategory::Dial && category != KeyCategory::Touch) key.AppPath = text(140);
        // A touch name becomes the record's element name, so it has to be valid as one. With at
        // most ten records the names run from TouchA to TouchJ.
        if (category == KeyCategory::Touch) key.TouchName = u"Touch" + std::u16string(1, u'A' + static_cast<char16_t>(k));
        profile.Lists[c].push_back(key);
      }
    }
  }
  stored.Profiles = std::move(profiles);
  return stored;
}

TEST_F(TabletSettingsFileTest, WrittenSettingsReadBackIdentically) {
  // The fixed seed repeats the same sequence on each run, so a failing round can be run again.
  std::mt19937 random(20240611);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(WriteFileBytes(Path(), "<Config/>"));
    StoredTabletSettings original = RandomSettings(random);
    Save(0x6A1D, 0x0003, original);
    StoredTabletSettings loaded = Load(0x6A1D, 0x0003);
    ExpectSameStored(original, loaded);
    // Overwriting with other random settings leaves nothing of the first.
    StoredTabletSettings other = RandomSettings(random);
    // This save meets the elements of the first one, which may have more profiles or longer lists.
    // A leftover that is still read shows up as a wrong size or value.
    Save(0x6A1D, 0x0003, other);
    ExpectSameStored(other, Load(0x6A1D, 0x0003));
  }
}

// Differs from a saved file in many ways: another document element name, groups in another order,
// records out of order or with names of their own, blanks around a number, comments between
// records, and an element the settings do not know. WorkOrientation, TabletWorkMode, AntiAliasing
// and Calibration are absent.
const char kHandEdited[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- edited by hand -->\n"
    "<Settings>\n"
    "  <QZ_6A1D_0002>\n"
    "    <AppID0>\n"
    "      <TouchData>\n"
    "        <Left><KeyStroke>{CTRL}z</KeyStroke><ButtonFunction> 7 </ButtonFunction></Left>\n"
    "        <!-- the right one -->\n"
    "        <Right><ButtonFunction>9</ButtonFunction></Right>\n"
    "      </TouchData>\n"
    "      <HotkeyData>\n"
    "        <KData01><ButtonFunction>8</ButtonFunction><AppPath>C:\\a b\\c.exe</AppPath></KData01>\n"
    "        <!-- a note between records -->\n"
    "        <Custom><KeyStroke>[</KeyStroke><ButtonFunction>7</ButtonFunction></Custom>\n"
    "        <KData00><ButtonFunction>32</ButtonFunction></KData00>\n"
    "      </HotkeyData>\n"
    "      <PenButtonData><PData00><ButtonFunction>1</ButtonFunction></PData00></PenButtonData>\n"
    "    </AppID0>\n"
    "    <AppList>\n"
    "      <AppID0><ApplicationPath></ApplicationPath><ApplicationName>All</ApplicationName></AppID0>\n"
    "      <CurrentUseCount>1</CurrentUseCount>\n"
    "    </AppList>\n"
    "    <WorkArea><bottom>31750</bottom><right>50800</right><top>10</top><left>20</left></WorkArea>\n"
    "    <MouseRate>7</MouseRate>\n"
    "    <PenInfo>\n"
    "      <PressureRight>1.0</PressureRight> <PressureLeft>0.1</PressureLeft>\n"
    "      <PressureMiddleY>0.4</PressureMiddleY> <PressureMiddleX>0.6</PressureMiddleX>\n"
    "    </PenInfo>\n"
    "    <ScreenMap><left>-1920</left><top>0</top><right>0</right><bottom>1080</bottom></ScreenMap>\n"
    "    <ScreenId>1</ScreenId>\n"
    "    <WindowsInk>1</WindowsInk>\n"
    "    <Unknown>kept</Unknown>\n"
    "  </QZ_6A1D_0002>\n"
    "</Settings>\n";

TEST_F(TabletSettingsFileTest, HandEditedFilesReadBackIdenticallyAfterASave) {
  ASSERT_TRUE(WriteFileBytes(Path(), kHandEdited));
  StoredTabletSettings first = Load(0x6A1D, 0x0002);
  EXPECT_EQ(first.Settings.MouseRate, 7);
  EXPECT_EQ(first.Settings.WorkLeft, 20u);
  EXPECT_EQ(first.Settings.PressureLeft, 0.1f);
  EXPECT_EQ(first.Settings.m_MonitorLeft, -1920);
  ASSERT_TRUE(first.Profiles);
  ASSERT_EQ(first.Profiles->size(), 1u);
  const ApplicationProfile& profile = (*first.Profiles)[0];
  EXPECT_EQ(profile.ApplicationName, u"All");
  // Records in document order, whatever their names; comments are no records.
  const auto& hotkeys = profile.List(KeyCategory::Hotkey);
  // The three are KData01, Custom and KData00 in that order, so the record named KData00 is at
  // position 2.
  ASSERT_EQ(hotkeys.size(), 3u);
  EXPECT_EQ(hotkeys[0].FunctionCode, 8);
  EXPECT_EQ(hotkeys[0].AppPath, u"C:\\a b\\c.exe");
  EXPECT_EQ(hotkeys[1].KeyStroke, u"[");
  EXPECT_EQ(hotkeys[2].FunctionCode, 32);
  const auto& touch = profile.List(KeyCategory::Touch);
  ASSERT_EQ(touch.size(), 2u);
  EXPECT_EQ(touch[0].TouchName, u"Left");
  // The file has blanks around this 7, which the number parser skips or stops at.
  EXPECT_EQ(touch[0].FunctionCode, 7);
  EXPECT_EQ(touch[1].TouchName, u"Right");

  // The first save may reformat text, for example 0.1 as 0.100000, so only the values are compared
  // here; bytes are compared from the saved file on.
  Save(0x6A1D, 0x0002, first);
  StoredTabletSettings second = Load(0x6A1D, 0x0002);
  ExpectSameStored(first, second);
  // A further save changes no byte: the file has settled.
  std::string settled = ReadFileBytes(Path());
  Save(0x6A1D, 0x0002, second);
  EXPECT_EQ(ReadFileBytes(Path()), settled);
  EXPECT_NE(settled.find("<Unknown>kept</Unknown>"), std::string::npos);
  EXPECT_NE(settled.find("<Custom>"), std::string::npos);  // records stay in their elements
}

TEST_F(TabletSettingsFileTest, RemovedRecordsDoNotComeBack) {
  ASSERT_TRUE(WriteFileBytes(Path(), kHandEdited));
  StoredTabletSettings stored = Load(0x6A1D, 0x0002);
  ApplicationProfile& profile = (*stored.Profiles)[0];
  // Keeps only the record at position 0. The elements of the other two have to leave the file, or
  // the next read would bring them back.
  profile.List(KeyCategory::Hotkey).resize(1);
  profile.List(KeyCategory::Touch).clear();
  KeyFunction added;
  added.FunctionCode = 2;
  profile.List(KeyCategory::PenButton).push_back(added);
  Save(0x6A1D, 0x0002, stored);
  StoredTabletSettings again = Load(0x6A1D, 0x0002);
  ExpectSameStored(stored, again);
  std::string bytes = ReadFileBytes(Path());
  // The added pen button is the second in its list, at position 1, so its new element is named
  // PData01.
  EXPECT_NE(bytes.find("<PData01>"), std::string::npos);
  EXPECT_NE(bytes.find("a note between records"), std::string::npos);  // comments stay
}

TEST_F(TabletSettingsFileTest, TouchRecordsKeepTheirPositionsAndSafeNames) {
  ASSERT_TRUE(WriteFileBytes(Path(), "<Config/>"));
  StoredTabletSettings stored;
  stored.Profiles = ProfileList(1);
  auto& touch = (*stored.Profiles)[0].List(KeyCategory::Touch);
  for (const char16_t* name : {u"Same", u"Same", u"bad name", u"a/b", u"Other"}) {
    KeyFunction key;
    // The size is taken before the record is added, so the codes run from 1 to 5 and identify each
    // record even where names repeat or are replaced.
    key.FunctionCode = static_cast<int32_t>(touch.size()) + 1;
    key.TouchName = name;
    touch.push_back(key);
  }
  Save(0x6A1D, 0x0003, stored);
  StoredTabletSettings loaded = Load(0x6A1D, 0x0003);
  const auto& read = (*loaded.Profiles)[0].List(KeyCategory::Touch);
  ASSERT_EQ(read.size(), 5u);
  // A name with a blank or a slash cannot be an element name, so those records fall back to names
  // made from their positions, 2 and 3. Repeated names are allowed, since position and not name
  // tells records apart.
  const char16_t* expected[] = {u"Same", u"Same", u"TData02", u"TData03", u"Other"};
  for (size_t k = 0; k < read.size(); ++k) {
    EXPECT_EQ(read[k].TouchName, expected[k]) << k;
    EXPECT_EQ(read[k].FunctionCode, static_cast<int32_t>(k) + 1);
  }
  // A renamed record (a factory restore names it) replaces the element at
  // its position.
  StoredTabletSettings renamed = loaded;
  ASSERT_TRUE(renamed.Profiles);
  renamed.Profiles->at(0).List(KeyCategory::Touch).at(1).TouchName = u"Fresh";
  Save(0x6A1D, 0x0003, renamed);
  EXPECT_EQ((*Load(0x6A1D, 0x0003).Profiles)[0].List(KeyCategory::Touch)[1].TouchName, u"Fresh");
  // The neighbour had the same name before the change and must keep it, which shows that the
  // element was chosen by position.
  EXPECT_EQ((*Load(0x6A1D, 0x0003).Profiles)[0].List(KeyCategory::Touch)[0].TouchName, u"Same");
}

TEST_F(TabletSettingsFileTest, CountsAndValuesFromTheFileAreBounded) {
  std::string many;
  // Twenty records against a limit of 16; the twelve touch elements below stand against a limit of
  // 10. Those are empty, and still count as records.
  for (int i = 0; i < 20; ++i) many += "<K><ButtonFunction>" + std::to_string(i) + "</ButtonFunction></K>";
  std::string touches;
  for (int i = 0; i < 12; ++i) touches += "<T" + std::to_string(i) + "/>";
  std::string longStroke(2000, 'x');
  struct Case {
    const char* Label;
    std::string AppList;
    size_t Profiles;
  };
  // The bound counts all child elements of AppList, CurrentUseCount included: two AppID entries
  // make three children, so a count of 5 gives 3 profiles. The count 258 keeps its low 8 bits and
  // gives 2, and 12 is held at 8.
  const Case cases[] = {
      {"count above the entries", "<CurrentUseCount>5</CurrentUseCount><AppID0/><AppID1/>", 3},
      {"count in eight bits", "<CurrentUseCount>258</CurrentUseCount><AppID0/><AppID1/><AppID2/>", 2},
      {"entries beyond the count", "<CurrentUseCount>2</CurrentUseCount><AppID0/><AppID1/><AppID2/>", 2},
      {"no more than eight", "<CurrentUseCount>12</CurrentUseCount><AppID0/><AppID1/><AppID2/><AppID3/><AppID4/>"
                             "<AppID5/><AppID6/><AppID7/><AppID8/><AppID9/><AppID10/><AppID11/>", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // Only AppID0 has a key element here, whatever the count says. MouseRate 260 reads as 4 and
    // WorkOrientation -1 as 65535, because the fields keep only their low bits.
    std::string xml = "<Config><QZ_6A1D_0007><MouseRate>260</MouseRate><WorkOrientation>-1</WorkOrientation>"
                      "<AppList>" + c.AppList + "</AppList>"
                      "<AppID0><HotkeyData>" + many + "</HotkeyData><TouchData>" + touches + "</TouchData>"
                      "<DialData>" + many + "</DialData>"
                      "<PenButtonData><P><KeyStroke>" + longStroke + "</KeyStroke></P></PenButtonData></AppID0>"
                      "</QZ_6A1D_0007></Config>";
    ASSERT_TRUE(WriteFileBytes(Path(), xml));
    StoredTabletSettings stored = Load(0x6A1D, 0x0007);
    EXPECT_EQ(stored.Settings.MouseRate, 4);
    EXPECT_EQ(stored.Settings.WorkOrientation, 65535);
    ASSERT_TRUE(stored.Profiles);
    ASSERT_EQ(stored.Profiles->size(), c.Profiles);
    const ApplicationProfile& first = (*stored.Profiles)[0];
    EXPECT_EQ(first.List(KeyCategory::Hotkey).size(), 16u);
    EXPECT_EQ(first.List(KeyCategory::Dial).size(), 16u);
    EXPECT_EQ(first.List(KeyCategory::Touch).size(), 10u);
    ASSERT_EQ(first.List(KeyCategory::PenButton).size(), 1u);
    // The stroke in the file has 2000 characters and is cut to 1024 on reading.
    EXPECT_EQ(first.List(KeyCategory::PenButton)[0].KeyStroke.size(), 1024u);
    // A profile whose key element is missing has empty lists.
    for (size_t p = 1; p < stored.Profiles->size(); ++p) {
      for (const auto& list : (*stored.Profiles)[p].Lists) EXPECT_TRUE(list.empty());
    }
  }
  // Empty text parses as 0, and -3 becomes 253 in 8 bits, so both ends of the range are tried.
  // Only the range is checked, not which rate is chosen.
  for (const char* rate : {"0", "", "11", "-3"}) {
    ASSERT_TRUE(WriteFileBytes(Path(), std::string("<Config><QZ_6A1D_0001><MouseRate>") + rate +
                                           "</MouseRate></QZ_6A1D_0001></Config>"));
    uint8_t value = Load(0x6A1D, 0x0001).Settings.MouseRate;
    EXPECT_GE(value, 1) << rate;
    EXPECT_LE(value, 10) << rate;
  }
}

TEST_F(TabletSettingsFileTest, MissingGroupsKeepTheTabletsValues) {
  // Leaves of the document element must not stand in for missing groups.
  ASSERT_TRUE(WriteFileBytes(Path(), "<Config><left>99</left><PressureLeft>0.9</PressureLeft>"
                                     "<QZ_6A1D_0001><WindowsInk>1</WindowsInk></QZ_6A1D_0001></Config>"));
  // The file is read directly here because Load starts from default settings, while this test
  // needs values in place before the read to see which ones survive.
  XmlFile file(Path().c_str());
  ASSERT_EQ(file.Load(), 0);
  StoredTabletSettings stored;
  stored.Settings.PressureLeft = 0.25f;
  stored.Settings.WorkLeft = 5;
  stored.Settings.m_MonitorLeft = 7;
  stored.Settings.kX = 1.0f;
  stored.Profiles = ProfileList(2);
  ASSERT_TRUE(ReadTabletSettings(file, 0x6A1D, 0x0001, stored));
  EXPECT_EQ(stored.Settings.WindowsInk, 1);
  EXPECT_EQ(stored.Settings.PressureLeft, 0.25f);
  EXPECT_EQ(stored.Settings.WorkLeft, 5u);
  EXPECT_EQ(stored.Settings.m_MonitorLeft, 7);
  EXPECT_EQ(stored.Settings.kX, 1.0f);
  ASSERT_TRUE(stored.Profiles);
  EXPECT_EQ(stored.Profiles->size(), 2u);  // no AppList: profiles kept

  StoredTabletSettings absent;
  absent.Settings.PressureLeft = 0.5f;
  // A model without an element in the file is reported as not found, and the caller's settings
  // stay untouched.
  EXPECT_FALSE(ReadTabletSettings(file, 0x6A1D, 0x0009, absent));
  EXPECT_EQ(absent.Settings.PressureLeft, 0.5f);
}

TEST_F(TabletSettingsFileTest, NewModelElementHasEveryGroupButCalibration) {
  ASSERT_TRUE(WriteFileBytes(Path(), "<Config/>"));
  StoredTabletSettings stored;
  stored.Settings.PressureLeft = 0.25f;
  Save(0x6A3B, 0x004D, stored);
  std::string bytes = ReadFileBytes(Path());
  for (const char* element : {"<QZ_6A3B_004D>", "<WindowsInk>", "<ScreenId>", "<TabletMonitorNumber>",
                              "<WorkOrientation>", "<TabletWorkMode>", "<MouseRate>", "<AntiAliasing>", "<PenInfo>",
                              "<ScreenMap>", "<WorkArea>", "<AppList>", "<CurrentUseCount>0</CurrentUseCount>",
                              "<PressureLeft>0.250000</PressureLeft>"}) {
    EXPECT_NE(bytes.find(element), std::string::npos) << element;
  }
  // These settings were not marked as calibrated, so the group is left out, and without profiles
  // no AppID element is written.
  EXPECT_EQ(bytes.find("<Calibration>"), std::string::npos);
  EXPECT_EQ(bytes.find("<AppID0>"), std::string::npos);
  // Once the tablet is calibrated, its calibration is kept.
  stored.Settings.bCalibrated = 1;
  stored.Settings.kX = 1.5f;
  Save(0x6A3B, 0x004D, stored);
  StoredTabletSettings loaded = Load(0x6A3B, 0x004D);
  // Load starts from default settings, so the flag has to come from the Calibration group that the
  // second save added to the existing element.
  EXPECT_EQ(loaded.Settings.bCalibrated, 1);
  EXPECT_EQ(loaded.Settings.kX, 1.5f);
}

// Reads each shipped file model by model, 17 in all, and checks that a newly connected tablet
// finds usable values: a work area with some width, a full pressure curve end, and one profile
// with three pen buttons.
TEST_F(TabletSettingsFileTest, ShippedFilesHoldEveryModelWithProfileZero) {
  struct Model {
    uint16_t Vendor;
    uint16_t Product;
    bool PenDisplay;
  };
  std::vector<Model> models;
  for (uint16_t p = 1; p <= 8; ++p) models.push_back({0x6A1D, p, false});
  for (uint16_t p = 0x1001; p <= 0x1006; ++p) models.push_back({0x6A1D, p, true});
  models.push_back({0x6A2E, 0x1001, false});
  models.push_back({0x6A3B, 0x0047, true});
  models.push_back({0x6A3B, 0x004D, true});
  for (const wchar_t* name : {L"config_default.xml", L"config_user.xml"}) {
    // Copying the shipped file to Path() lets Load read it, and the second file replaces the
    // first.
    ASSERT_TRUE(WriteFileBytes(Path(), ShippedFile(name)));
    for (const Model& model : models) {
      SCOPED_TRACE(std::to_string(model.Vendor) + "/" + std::to_string(model.Product));
      StoredTabletSettings loaded = Load(model.Vendor, model.Product);
      EXPECT_EQ(loaded.Settings.MouseRate, 4);
      EXPECT_EQ(loaded.Settings.TabletWorkMode, 1);
      EXPECT_GT(loaded.Settings.WorkRight, 0u);
      EXPECT_EQ(loaded.Settings.PressureRight, 1.0f);
      if (model.PenDisplay) {
        // Checked for pen displays only; for the other models the table makes no demand on
        // calibration.
        EXPECT_EQ(loaded.Settings.kX, 1.0f);
      }
      // Both assertions come first because the lines after them dereference the optional and index
      // profile 0.
      ASSERT_TRUE(loaded.Profiles);
      ASSERT_EQ(loaded.Profiles->size(), 1u);
      EXPECT_EQ((*loaded.Profiles)[0].List(KeyCategory::PenButton).size(), 3u);
      EXPECT_EQ((*loaded.Profiles)[0].List(KeyCategory::PenButton)[1].FunctionCode, 2);
    }
  }
}

}  // namespace
}  // namespace corv
