// WTInfoA / WTInfoW answers: sizes of every item a client may ask for, the
// bytes of the items clients read, and what comes from the section and the
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/wintab/SectionImage.h"
#include "wintab/core/InfoTables.h"
#include "wintab/core/WintabConstants.h"

namespace corv::wintab {
namespace {

// Queries an InfoTables object directly, with a section image and a virtual screen that each test
// may change first. Most tests go through Ask, which returns the answer's bytes and fails the test
// if anything was written after them; U32At then picks numbers out of those bytes at offsets
// worked out from the record layouts. SetUp has to fill in the default contexts from the section
// before a query. The fixture is built anew for each test, so changes to the section or screen
// don't carry over.
class InfoTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { tables.InitDefaultContext(*map); }

  // Asks into a guarded buffer and checks nothing beyond the answer was written.
  std::vector<uint8_t> Ask(uint32_t category, uint32_t index, bool wide, uint32_t* size) {
    // The 0xCC fill marks untouched bytes, and the 16 spare ones leave room to notice a write past
    // the largest answer.
    std::vector<uint8_t> out(kInfoMaxSize + 16, 0xCC);
    *size = tables.Query(category, index, out.data(), wide, map.get(), screen);
    for (size_t i = *size; i < out.size(); ++i) {
      if (out[i] != 0xCC) {
        ADD_FAILURE() << "category " << category << " index " << index << " wrote past its size " << *size;
        break;
      }
    }
    out.resize(*size);
    return out;
  }
  uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t v = 0;
    EXPECT_LE(offset + 4, bytes.size());
    // A short answer has already failed the expectation above; this check also keeps the copy
    // inside the vector, and 0 is returned.
    if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
  }

  std::unique_ptr<DrawProtocolMap> map = test::NewSectionImage();
  // Left, top, width and height: a desktop that begins 1920 pixels left of the origin, so that
  // negative origins are tested too.
  VirtualScreen screen{-1920, 0, 3840, 1080};
  InfoTables tables;
};

TEST_F(InfoTablesTest, NullOutputAndMissingSection) {
  // A null output asks only for the largest size, and that is answered even without a section.
  // With a buffer but no section the result is 0 and the buffer stays as it was.
  EXPECT_EQ(tables.Query(0, 0, nullptr, false, nullptr, screen), 2000u);
  EXPECT_EQ(tables.Query(WTI_DEVICES, 1, nullptr, false, nullptr, screen), 2000u);
  uint8_t out[8] = {};
  EXPECT_EQ(tables.Query(WTI_DEVICES, 1, out, false, nullptr, screen), 0u);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(tables.Query(0, 0, out, false, map.get(), screen), 2000u);
}

// Expected bytes in the ANSI and wide forms; 0 in both means the item has no answer. Text doubles
// with its terminator, so "Pen Tablet" takes 11 and 22 bytes, while numbers keep their size.
struct SizeCase {
  uint32_t category;
  uint32_t index;
  uint32_t sizeA;
  uint32_t sizeW;
};

TEST_F(InfoTablesTest, ItemSizesInBothForms) {
  const SizeCase cases[] = {
      {WTI_INTERFACE, 0, 39, 46},     {WTI_INTERFACE, 1, 7, 14},      {WTI_INTERFACE, 2, 2, 2},
      {WTI_INTERFACE, 10, 4, 4},      {WTI_INTERFACE, 11, 0, 0},      {WTI_STATUS, 0, 32, 32},
      {WTI_STATUS, 8, 4, 4},          {WTI_STATUS, 9, 0, 0},          {WTI_DEFCONTEXT, 0, 172, 212},
      {WTI_DEFCONTEXT, 1, 40, 80},    {WTI_DEFCONTEXT, 34, 4, 4},     {WTI_DEFCONTEXT, 35, 0, 0},
      {WTI_DEFSYSCTX, 0, 172, 212},   {WTI_DEVICES, 0, 179, 190},     {WTI_DEVICES, 1, 11, 22},
      {WTI_DEVICES, 11, 4, 4},        {WTI_DEVICES, 12, 16, 16},      {WTI_DEVICES, 14, 0, 0},
      {WTI_DEVICES, 15, 16, 16},      {WTI_DEVICES, 16, 0, 0},        {WTI_DEVICES, 17, 48, 48},
      {WTI_DEVICES, 18, 0, 0},        {WTI_DEVICES + 1, 1, 0, 0},     {200, 0, 4 + 1160, 8 + 1213},
      {201, 0, 15 + 1160, 30 + 1213}, {202, 0, 8 + 1160, 16 + 1213},  {205, 1, 9, 18},
      {201, 6, 52, 104},              {201, 9, 1, 1},                 {200, 9, 0, 0},
      {201, 10, 8, 8},                {204, 10, 0, 0},                {203, 11, 1024, 1024},
      {200, 15, 4, 4},                {201, 20, 4, 4},                {202, 20, 0, 0},
      {206, 1, 0, 0},                 {WTI_EXTENSIONS, 0, 0, 0},      {WTI_EXTENSIONS, 1, 23, 46},
      {WTI_EXTENSIONS, 3, 4, 4},      {WTI_EXTENSIONS, 4, 0, 0},      {WTI_DDCTXS, 1, 40, 80},
      {WTI_DDCTXS, 0, 0, 0},          {WTI_DSCTXS, 1, 40, 80},        {WTI_DSCTXS, 2, 0, 0},
      {7, 0, 0, 0},
  };
  for (const SizeCase& c : cases) {
    uint32_t size = 0;
    Ask(c.category, c.index, false, &size);
    EXPECT_EQ(size, c.sizeA) << "A category " << c.category << " index " << c.index;
    Ask(c.category, c.index, true, &size);
    EXPECT_EQ(size, c.sizeW) << "W category " << c.category << " index " << c.index;
  }
}

// The library builds each answer under its lock and writes it to the
// caller's buffer afterwards: the built bytes are those a query writes, and
// what is returned without writing (category 0, no section, unknown items)
// carries no bytes to write.
TEST_F(InfoTablesTest, AnswersBuiltApartFromTheCallersBuffer) {
  // The result is what the caller gets back, and size is how many bytes were built. They differ
  // only in the two category 0 rows with a section: 2000 is returned and nothing is built.
  struct AnswerCase {
    uint32_t category;
    uint32_t index;
    bool withSection;
    uint32_t result;
    uint32_t size;
  };
  const AnswerCase cases[] = {
      {0, 0, true, 2000, 0},          {0, 7, true, 2000, 0},           {WTI_DEVICES, 1, false, 0, 0},
      {0, 0, false, 0, 0},            {7, 0, true, 0, 0},              {WTI_INTERFACE, 0, true, 39, 39},
      {WTI_STATUS, 0, true, 32, 32},  {WTI_DEFCONTEXT, 0, true, 172, 172}, {WTI_DEFSYSCTX, 0, true, 172, 172},
      {WTI_DEVICES, 0, true, 179, 179}, {201, 0, true, 1175, 1175},    {WTI_EXTENSIONS, 1, true, 23, 23},
      {WTI_DDCTXS, 1, true, 40, 40},  {WTI_DEVICES, 14, true, 0, 0},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE("category " + std::to_string(c.category) + " index " + std::to_string(c.index) +
                 (c.withSection ? "" : " without a section"));
    InfoAnswer answer;
    std::memset(answer.Bytes, 0xCC, sizeof answer.Bytes);
    tables.Answer(c.category, c.index, false, c.withSection ? map.get() : nullptr, screen, answer);
    EXPECT_EQ(answer.Result, c.result);
    EXPECT_EQ(answer.Size, c.size);
    // Ask always passes the section, so a case without one can't be compared with a written
    // answer.
    if (!c.withSection) continue;
    uint32_t size = 0;
    const std::vector<uint8_t> written = Ask(c.category, c.index, false, &size);
    EXPECT_EQ(size, c.result);
    // The min keeps the iterator inside the vector if the answer is shorter than expected. For
    // category 0 both sides are empty, and the next check requires all 2000 returned bytes to be
    // untouched.
    EXPECT_EQ(std::vector<uint8_t>(answer.Bytes, answer.Bytes + answer.Size),
              std::vector<uint8_t>(written.begin(), written.begin() + std::min<size_t>(written.size(), c.size)));
    EXPECT_TRUE(std::all_of(written.begin() + std::min<size_t>(written.size(), c.size), written.end(),
                            [](uint8_t b) { return b == 0xCC; }))
        << "written beyond the answer";
  }
}

TEST_F(InfoTablesTest, InterfaceAndDeviceTexts) {
  uint32_t size = 0;
  EXPECT_EQ(Ask(WTI_INTERFACE, 2, false, &size), (std::vector<uint8_t>{0x04, 0x01}));
  std::vector<uint8_t> name = Ask(WTI_DEVICES, 1, true, &size);
  // An assertion, because the next line reads up to the terminator and needs all 11 UTF-16 units
  // to be there.
  ASSERT_EQ(size, 22u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name.data())), u"Pen Tablet");
  std::vector<uint8_t> all = Ask(WTI_INTERFACE, 0, false, &size);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(all.data())), "WINTAB");
  // 7 bytes of "WINTAB" with its terminator, two 16-bit values and six 32-bit ones come first. The
  // offset is 35, and the last 4 bytes end at 39, the size of the whole record.
  EXPECT_EQ(U32At(all, 7 + 2 + 2 + 4 * 6), 8u);  // IFC_NMANAGERS last
  std::vector<uint8_t> eraser = Ask(202, 1, false, &size);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(eraser.data())), "Eraser  ");
  EXPECT_EQ(U32At(Ask(202, 15, true, &size), 0), 0x0F01u);
  EXPECT_EQ(U32At(Ask(203, 15, true, &size), 0), 0u);
}

TEST_F(InfoTablesTest, DeviceAxesFollowTheSectionHeader) {
  map->ExtentX = 40000;
  map->ExtentY = 25000;
  map->PressureMax = 2047;
  uint32_t size = 0;
  std::vector<uint8_t> x = Ask(WTI_DEVICES, 12, false, &size);
  EXPECT_EQ(U32At(x, 0), 0u);
  EXPECT_EQ(U32At(x, 4), 40000u);
  EXPECT_EQ(U32At(x, 8), 1u);
  // An axis is minimum, maximum, units and resolution, 4 bytes each. The resolution is 16.16 fixed
  // point, so 0x13D80000 is 5080, per inch as the units value 1 says.
  EXPECT_EQ(U32At(x, 12), 0x13D80000u);
  EXPECT_EQ(U32At(Ask(WTI_DEVICES, 15, false, &size), 4), 2047u);
  // The whole record carries the axes without units or resolution.
  std::vector<uint8_t> all = Ask(WTI_DEVICES, 0, false, &size);
  // The name takes 11 bytes and items 2 to 11 take 4 bytes each. The 16-byte axes follow: x at 0,
  // y at 16, z at 32, normal pressure at 48, tangent pressure at 64 and the three orientation axes
  // from 80.
  const size_t axes = 11 + 40;
  EXPECT_EQ(U32At(all, axes + 4), 40000u);
  EXPECT_EQ(U32At(all, axes + 8), 0u);
  EXPECT_EQ(U32At(all, axes + 16 + 4), 25000u);
  EXPECT_EQ(U32At(all, axes + 48 + 4), 2047u);
  EXPECT_EQ(U32At(all, axes + 80 + 4), 3600u);
  EXPECT_EQ(U32At(all, axes + 80 + 16 + 4), 900u);
}

TEST_F(InfoTablesTest, StatusCountsOpenSlotsOfEveryProcess) {
  uint32_t size = 0;
  EXPECT_EQ(U32At(Ask(WTI_STATUS, 1, false, &size), 0), 0u);
  map->ContextOpen[1] = 1;
  // Two slots far apart with closed ones between them: the count has to cover the slots beyond the
  // first gap.
  map->ContextOpen[29] = 1;
  EXPECT_EQ(U32At(Ask(WTI_STATUS, 1, false, &size), 0), 2u);
  EXPECT_EQ(U32At(Ask(WTI_STATUS, 0, false, &size), 4 * 7), 7u);  // STA_SYSBTNUSE
}

TEST_F(InfoTablesTest, DefaultContextsTakeTheVirtualScreenAtEachQuery) {
  uint32_t size = 0;
  // Item 29 is the system origin's x, read back as signed because the desktop starts left of 0.
  EXPECT_EQ(static_cast<int32_t>(U32At(Ask(WTI_DEFCONTEXT, 29, false, &size), 0)), -1920);

  LOGCONTEXTA sys{};
  ASSERT_EQ(tables.Query(WTI_DEFSYSCTX, 0, &sys, false, map.get(), screen), 172u);
  EXPECT_STREQ(sys.lcName, "Default System Context");
  EXPECT_EQ(sys.lcOptions, CXO_SYSTEM);
  EXPECT_EQ(sys.lcPktData, 0x15FFu);
  EXPECT_EQ(sys.lcInExtX, 50000);
  EXPECT_EQ(sys.lcInExtY, 30000);
  EXPECT_EQ(sys.lcOutOrgX, -1920);
  EXPECT_EQ(sys.lcOutExtX, 3840);
  EXPECT_EQ(sys.lcOutExtY, 1080);
  EXPECT_EQ(sys.lcSysExtX, 3840);

  // Only the screen changes and InitDefaultContext isn't called again, so a screen remembered from
  // the earlier query would fail the checks below.
  screen = VirtualScreen{0, 0, 1920, 1080};
  LOGCONTEXTW def{};
  ASSERT_EQ(tables.Query(WTI_DEFCONTEXT, 0, &def, true, map.get(), screen), 212u);
  EXPECT_EQ(std::u16string(def.lcName), u"Default Context");
  EXPECT_EQ(def.lcPktData, 0x15C0u);
  EXPECT_EQ(def.lcMoveMask, 0x5C0u);
  EXPECT_EQ(def.lcMsgBase, WT_DEFBASE);
  // The default context's output extent stays 10000 whatever the screen is; only its system
  // rectangle follows the screen. In the system context above, the output rectangle is the screen
  // itself.
  EXPECT_EQ(def.lcOutExtX, 10000);
  EXPECT_EQ(def.lcSysOrgX, 0);
  EXPECT_EQ(def.lcSysExtX, 1920);
  EXPECT_EQ(def.lcSensX, 0x10000u);
}

TEST_F(InfoTablesTest, CursorRecordLayout) {
  uint32_t size = 0;
  std::vector<uint8_t> stylus = Ask(201, 0, false, &size);
  // The button names start at byte 26 and fill 52 bytes. Two 32-byte maps follow, so names + 52 +
  // 31 is the last entry of the first map and names + 52 + 32 the first of the second.
  const size_t names = 16 + 4 + 4 + 1 + 1;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stylus.data() + names)), "Tip Button");
  EXPECT_EQ(stylus[names + 51], 0);
  EXPECT_EQ(stylus[names + 52 + 31], 31);       // button map
  EXPECT_EQ(stylus[names + 52 + 32], 1);        // system button map
  EXPECT_EQ(stylus[names + 52 + 33], 4);
  EXPECT_EQ(U32At(stylus, size - 4), 255u);     // last pressure response value
  // The record ends with 256 response values of 4 bytes, 1024 in all, so the 4 bytes just before
  // them are the second mark.
  EXPECT_EQ(U32At(stylus, size - 1024 - 4), 1u);  // second pressure mark

  std::vector<uint8_t> wide = Ask(201, 6, true, &size);
  // The 11 counts UTF-16 units, not bytes: it skips "Tip Button" and its terminator to reach the
  // second name in the list.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.data()) + 11), u"Lower Barrel Button");
}

}  // namespace
}  // namespace corv::wintab
