/*
 * Checks how factory settings are read from one XML document and laid over a tablet's current
 * settings. SetUp writes and loads the document, and the tests hand it to the readers with a
 * device whose vendor and product id select the element: 0x6A1D and 0x0003 select QZ_6A1D_0003. A
 * reader that finds its group returns true and fills the settings; otherwise it returns false and
 * the caller's values must survive. Key records take two steps: a list is read from the document,
 * then applied to the list of a profile.
 */
#include <gtest/gtest.h>

#include "service/store/RestoreDefaults.h"
#include "service/store/core/DefaultKeyRecords.h"
#include "tests/service/store/SettingsStoreFixture.h"

namespace corv {
namespace {

using test::SettingsStoreTest;
using test::WriteFileBytes;

// The first model lacks Calibration and pen button records, the second has a work area that must
// be ignored, and the third has no AppID0. Several parts are there to mislead a careless reader:
// AppID1 stands before AppID0, an XML comment sits between key records, a dial carries an AppPath,
// and one key stroke is too long. SetUp replaces %SOFT% with generated records.
const char kDefaults[] =
    "<Config>"
    "<QZ_6A1D_0003>"
    "<WindowsInk>1</WindowsInk><WorkOrientation>180</WorkOrientation><MouseRate>0</MouseRate>"
    "<TabletWorkMode>1</TabletWorkMode><ScreenId>1</ScreenId><AntiAliasing>1</AntiAliasing>"
    "<PenInfo><PressureLeft>0.1</PressureLeft><PressureMiddleX>0.5</PressureMiddleX>"
    "<PressureMiddleY>0.4</PressureMiddleY><PressureRight>0.9</PressureRight></PenInfo>"
    "<WorkArea><left>10</left><top>20</top><right>30</right><bottom>40</bottom></WorkArea>"
    "<ScreenMap><left>-100</left><top>0</top><right>800</right><bottom>600</bottom></ScreenMap>"
    "<AppID1><HotkeyData><K><ButtonFunction>55</ButtonFunction></K></HotkeyData></AppID1>"
    "<AppID0>"
    "<HotkeyData><A><ButtonFunction>8</ButtonFunction><AppPath>C:\\p.exe</AppPath></A><!-- x -->"
    "<B><ButtonFunction>9</ButtonFunction></B><C><ButtonFunction>7</ButtonFunction>"
    "<KeyStroke>123456789012345678901234567890123456789012345678901234567890</KeyStroke></C></HotkeyData>"
    "<DialData><D0><ButtonFunction>51</ButtonFunction><AppPath>ignored</AppPath></D0><D1/><D2/><D3/><D4/><D5/>"
    "<D6><ButtonFunction>50</ButtonFunction><KeyStroke>[&amp;]</KeyStroke></D6></DialData>"
    "<TouchData><Up><ButtonFunction>5</ButtonFunction></Up><Down><ButtonFunction>6</ButtonFunction></Down></TouchData>"
    "<SoftkeyData>%SOFT%</SoftkeyData>"
    "</AppID0>"
    "</QZ_6A1D_0003>"
    "<QZ_6A1D_1001><Calibration><bCalibrated>1</bCalibrated><kX>1.25</kX><kY>0.75</kY><kcLX>1</kcLX>"
    "<kcLY>1</kcLY></Calibration><WorkArea><left>5</left><top>5</top><right>6</right><bottom>6</bottom></WorkArea>"
    "</QZ_6A1D_1001>"
    "<QZ_6A1D_0004><AppID2/></QZ_6A1D_0004>"
    "</Config>";

class RestoreDefaultsTest : public SettingsStoreTest {
 protected:
  // GoogleTest calls only this override, so it has to run the base fixture's set-up itself.
  void SetUp() override {
    SettingsStoreTest::SetUp();
    std::string xml = kDefaults;
    std::string soft;
    // Twenty records with function codes 0 to 19, more than the 16 the reader may return, so that
    // its limit is reached.
    for (int i = 0; i < 20; ++i) soft += "<S><ButtonFunction>" + std::to_string(i) + "</ButtonFunction></S>";
    // The 6 is the length of the marker %SOFT%; the replacement has to happen before the text is
    // written and parsed.
    xml.replace(xml.find("%SOFT%"), 6, soft);
    ASSERT_TRUE(WriteFileBytes(DefaultFile(), xml));
    m_File = std::make_unique<XmlFile>(DefaultFile().c_str());
    ASSERT_EQ(m_File->Load(), 0);
    m_Tablet.VendorId = 0x6A1D;
    m_Tablet.ProductId = 0x0003;
    m_PenDisplay.VendorId = 0x6A1D;
    m_PenDisplay.ProductId = 0x1001;
    m_PenDisplay.IsPenDisplay = 1;
    // The surface size is what the pen display's work area must become, whatever its element says.
    m_PenDisplay.MaxX = 44800;
    m_PenDisplay.MaxY = 25200;
    m_Missing.VendorId = 0x6A1D;
    // No element in kDefaults carries this product id.
    m_Missing.ProductId = 0x0008;
  }

  std::unique_ptr<XmlFile> m_File;
  DeviceDescription m_Tablet;
  DeviceDescription m_PenDisplay;
  DeviceDescription m_Missing;
};

// The three reads share one settings object, so each must add its own group without disturbing the
// ones before it.
TEST_F(RestoreDefaultsTest, ScalarGroupsComeFromTheModelsElement) {
  TabletSettings settings;
  ASSERT_TRUE(ReadDefaultPenInfo(*m_File, m_Tablet, settings));
  EXPECT_EQ(settings.PressureLeft, 0.1f);
  EXPECT_EQ(settings.PressureRight, 0.9f);
  ASSERT_TRUE(ReadDefaultWorkArea(*m_File, m_Tablet, settings));
  // These values stand beside WorkArea in the model's element, not inside it, yet they must be in
  // place before the screen map is read.
  EXPECT_EQ(settings.WindowsInk, 1);
  EXPECT_EQ(settings.WorkOrientation, 180);
  EXPECT_EQ(settings.MouseRate, 4);  // 0 is no speed the mouse mode can use
  EXPECT_EQ(settings.WorkLeft, 10u);
  EXPECT_EQ(settings.WorkBottom, 40u);
  ASSERT_TRUE(ReadDefaultScreenMap(*m_File, m_Tablet, settings));
  EXPECT_EQ(settings.m_MonitorId, 1u);
  // Screen coordinates are signed: a monitor to the left of the primary one has negative edges.
  EXPECT_EQ(settings.m_MonitorLeft, -100);
  EXPECT_EQ(settings.AntiAliasing, 1);
  // No Calibration element for this model: nothing changes.
  settings.kX = 3.0f;
  // The value 3.0 is a marker: a reader that zeroed the field before looking for the element would
  // be caught by the next check.
  EXPECT_FALSE(ReadDefaultCalibration(*m_File, m_Tablet, settings));
  EXPECT_EQ(settings.kX, 3.0f);
}

// The element holds the work area 5,5,6,6, but for a pen display the result must be
// 0,0,44800,25200, taken from MaxX and MaxY.
TEST_F(RestoreDefaultsTest, PenDisplaysWorkOnTheirWholeSurfaceAndRestoreCalibration) {
  TabletSettings settings;
  ASSERT_TRUE(ReadDefaultWorkArea(*m_File, m_PenDisplay, settings));
  EXPECT_EQ(settings.WorkLeft, 0u);
  EXPECT_EQ(settings.WorkTop, 0u);
  EXPECT_EQ(settings.WorkRight, 44800u);
  EXPECT_EQ(settings.WorkBottom, 25200u);
  ASSERT_TRUE(ReadDefaultCalibration(*m_File, m_PenDisplay, settings));
  EXPECT_EQ(settings.bCalibrated, 1);
  EXPECT_EQ(settings.kX, 1.25f);
  EXPECT_EQ(settings.kY, 0.75f);
  // No PenInfo in its element: the curve is left alone, never zeroed.
  settings.PressureRight = 0.8f;
  EXPECT_FALSE(ReadDefaultPenInfo(*m_File, m_PenDisplay, settings));
  EXPECT_EQ(settings.PressureRight, 0.8f);
}

// The fields get unusual values first, so that any write by a failing reader shows.
TEST_F(RestoreDefaultsTest, AModelMissingFromTheFileChangesNothing) {
  TabletSettings settings;
  settings.PressureLeft = 0.3f;
  settings.MouseRate = 6;
  settings.m_MonitorId = 1234;
  EXPECT_FALSE(ReadDefaultPenInfo(*m_File, m_Missing, settings));
  EXPECT_FALSE(ReadDefaultWorkArea(*m_File, m_Missing, settings));
  EXPECT_FALSE(ReadDefaultScreenMap(*m_File, m_Missing, settings));
  EXPECT_FALSE(ReadDefaultCalibration(*m_File, m_Missing, settings));
  EXPECT_EQ(settings.PressureLeft, 0.3f);
  EXPECT_EQ(settings.MouseRate, 6);
  EXPECT_EQ(settings.m_MonitorId, 1234u);
  // One record is put in beforehand: a reader that clears the list before it finds the model would
  // leave it empty.
  std::vector<KeyFunction> records = {KeyFunction{}};
  EXPECT_FALSE(ReadDefaultKeyRecords(*m_File, m_Missing, KeyCategory::Hotkey, records));
  EXPECT_EQ(records.size(), 1u);

  // A document whose load failed can still be passed to a reader, which must then report false as
  // for an unknown model.
  XmlFile unloaded(m_Folder.File(L"none.xml").c_str());
  EXPECT_EQ(unloaded.Load(), -1);
  EXPECT_FALSE(ReadDefaultPenInfo(unloaded, m_Tablet, settings));
}

// The position of a child element decides its index; the names A, B and C play no part for
// hotkeys.
TEST_F(RestoreDefaultsTest, KeyRecordsComeFromProfileZeroByPosition) {
  std::vector<KeyFunction> hotkeys;
  ASSERT_TRUE(ReadDefaultKeyRecords(*m_File, m_Tablet, KeyCategory::Hotkey, hotkeys));
  ASSERT_EQ(hotkeys.size(), 3u);  // the comment is no record; AppID1 is never read
  EXPECT_EQ(hotkeys[0].FunctionCode, 8);
  EXPECT_EQ(hotkeys[0].AppPath, u"C:\\p.exe");
  EXPECT_EQ(hotkeys[2].KeyStroke, u"1234567890123456789012345678901234567890123456789");  // 49 units

  // Profile 3's express key 2 takes the third factory record.
  ProfileList profiles(4);
  // Four keys all start at 99, so the checks can tell the one replaced key from its neighbour.
  profiles[3].List(KeyCategory::Hotkey).resize(4);
  for (auto& key : profiles[3].List(KeyCategory::Hotkey)) key.FunctionCode = 99;
  // Index 2 picks the same position in both lists: hotkeys[2] has function code 7 and lands in key
  // 2, while key 1 keeps 99.
  ASSERT_TRUE(ApplyDefaultKeyRecords(hotkeys, KeyCategory::Hotkey, 2, profiles[3].List(KeyCategory::Hotkey)));
  EXPECT_EQ(profiles[3].List(KeyCategory::Hotkey)[2].FunctionCode, 7);
  EXPECT_EQ(profiles[3].List(KeyCategory::Hotkey)[1].FunctionCode, 99);

  std::vector<KeyFunction> dials;
  ASSERT_TRUE(ReadDefaultKeyRecords(*m_File, m_Tablet, KeyCategory::Dial, dials));
  // The empty elements D1 to D5 count as records too; if they were skipped, D6 would not end up at
  // index 6.
  ASSERT_EQ(dials.size(), 7u);
  EXPECT_EQ(dials[0].FunctionCode, 51);
  // The document gives D0 an AppPath, but dial records do not take one.
  EXPECT_TRUE(dials[0].AppPath.empty());
  EXPECT_EQ(dials[6].KeyStroke, u"[&]");

  std::vector<KeyFunction> touch;
  ASSERT_TRUE(ReadDefaultKeyRecords(*m_File, m_Tablet, KeyCategory::Touch, touch));
  ASSERT_EQ(touch.size(), 2u);
  // A touch record takes its name from its element, here Down.
  EXPECT_EQ(touch[1].TouchName, u"Down");
  std::vector<KeyFunction> mine(3);
  mine[0].TouchName = u"Mine";
  // An index of -1 applies the whole list. Two records meet three entries: the first two are
  // overwritten, including the name Mine, and the third has no factory record to take a name from.
  ASSERT_TRUE(ApplyDefaultKeyRecords(touch, KeyCategory::Touch, -1, mine));
  EXPECT_EQ(mine[0].TouchName, u"Up");
  EXPECT_EQ(mine[1].TouchName, u"Down");
  EXPECT_TRUE(mine[2].TouchName.empty());

  std::vector<KeyFunction> soft;
  ASSERT_TRUE(ReadDefaultKeyRecords(*m_File, m_Tablet, KeyCategory::Softkey, soft));
  EXPECT_EQ(soft.size(), 16u);  // no more than the settings link carries

  // A category or profile 0 missing from the model: nothing restored.
  std::vector<KeyFunction> pens;
  // Profile 0 exists for this model but has no pen button list.
  EXPECT_FALSE(ReadDefaultKeyRecords(*m_File, m_Tablet, KeyCategory::PenButton, pens));
  DeviceDescription noProfileZero;
  noProfileZero.VendorId = 0x6A1D;
  noProfileZero.ProductId = 0x0004;
  // This model has only AppID2, and another profile must not serve in place of profile 0.
  EXPECT_FALSE(ReadDefaultKeyRecords(*m_File, noProfileZero, KeyCategory::Hotkey, pens));
}

}  // namespace
}  // namespace corv
