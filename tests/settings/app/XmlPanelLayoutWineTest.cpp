// The panel layout file read through MSXML.
#include <gtest/gtest.h>

#include <objbase.h>

#include "settings/app/XmlPanelLayout.h"
#include "tests/xml/TempFolder.h"

namespace corv {
namespace {

// COM has to be initialised on this thread before a test makes an XmlFile. The files and layouts
// are locals of the test body, so they are gone before TearDown uninitialises COM.
class XmlPanelLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }
  test::TempFolder folder;
};

TEST_F(XmlPanelLayoutTest, KeysAreElementChildrenOnly) {
  const std::wstring path = folder.File(L"layout_panel.xml");
  // Comments and loose text stand between the keys to show that they are skipped and not counted
  // as keys.
  ASSERT_TRUE(test::WriteFileBytes(path, R"(<?xml version="1.0" encoding="utf-8"?>
<layout>
  <!-- a model nobody has -->
  <QZ_6A1D_0001>
    <HOTKEY>
      <!-- top row -->
      <K1><left>12px</left><top>-5</top><right>x</right><bottom>40</bottom></K1>
      some text
      <K2><left>1</left><top>2</top><right>3</right><bottom>4</bottom></K2>
    </HOTKEY>
    <TOUCH>
      <T><english>Undo</english><chinesesimplified>&#x64A4;&#x9500;</chinesesimplified><left>7</left></T>
    </TOUCH>
  </QZ_6A1D_0001>
</layout>
)"));
  XmlFile file(path.c_str());
  ASSERT_EQ(file.Load(), 0);
  XmlPanelLayout layout(file);

  // The two ids choose the element QZ_6A1D_0001, and 1033 chooses the english names. Numbers are
  // read leniently: "12px" gives 12 and "x" gives 0.
  PanelKeyLists keys = ReadPanelLayout(layout, 0x6A1D, 0x0001, 1033);
  ASSERT_EQ(keys.HotkeyKeys.size(), 2u);
  EXPECT_EQ(keys.HotkeyKeys[0].Name, u"K1");
  EXPECT_EQ(keys.HotkeyKeys[0].Left, 12);
  EXPECT_EQ(keys.HotkeyKeys[0].Top, -5);
  EXPECT_EQ(keys.HotkeyKeys[0].Right, 0);
  EXPECT_EQ(keys.HotkeyKeys[0].Bottom, 40);
  EXPECT_EQ(keys.HotkeyKeys[1].Name, u"K2");
  EXPECT_TRUE(keys.SoftkeyKeys.empty());
  ASSERT_EQ(keys.TouchKeys.size(), 1u);
  // A touch key takes its name from the language element, not from its tag T as hotkeys do; the
  // missing top reads as 0.
  EXPECT_EQ(keys.TouchKeys[0].Name, u"Undo");
  EXPECT_EQ(keys.TouchKeys[0].Left, 7);
  EXPECT_EQ(keys.TouchKeys[0].Top, 0);
  // 2052 picks the chinesesimplified text of the same key.
  EXPECT_EQ(ReadPanelLayout(layout, 0x6A1D, 0x0001, 2052).TouchKeys[0].Name, u"\u64A4\u9500");
  EXPECT_TRUE(ReadPanelLayout(layout, 0x6A1D, 0x0002, 1033).HotkeyKeys.empty());
}

TEST_F(XmlPanelLayoutTest, FileThatDoesNotLoadGivesNoKeys) {
  const std::wstring broken = folder.File(L"broken.xml");
  // The text ends with three elements still open, so it is not well-formed, and Load must return
  // -1 just as for a missing file. The layout then has a null root, which ReadPanelLayout must
  // accept.
  ASSERT_TRUE(test::WriteFileBytes(broken, "<layout><QZ_6A1D_0001><HOTKEY>"));
  for (const std::wstring& path : {folder.File(L"missing.xml"), broken}) {
    XmlFile file(path.c_str());
    EXPECT_EQ(file.Load(), -1);
    XmlPanelLayout layout(file);
    EXPECT_EQ(layout.DocumentElement(), nullptr);
    EXPECT_TRUE(ReadPanelLayout(layout, 0x6A1D, 0x0001, 1033).HotkeyKeys.empty());
  }
}

}  // namespace
}  // namespace corv
