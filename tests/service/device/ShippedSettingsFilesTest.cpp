// The shipped settings files (res/config_default.xml, res/config_user.xml)
// held against the model table: one element per model, a default work area
// over the whole surface, and profile 0's key lists as long as the tablet's
// controls.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "service/device/core/TabletModels.h"
#include "shared/core/SettingsLink.h"

namespace corv {
namespace {

constexpr const char* kShippedFiles[] = {"config_default.xml", "config_user.xml"};

std::string ShippedFile(const std::string& name) {
  std::ifstream in(std::string(CORV_SOURCE_DIR) + "/res/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Calls `check` with the model and the element's contents for every model
// element of the file; fails for an element of a model the table lacks and
// for a model of the table the file lacks.
void ForEachModelElement(const std::string& file,
                         const std::function<void(const TabletModel&, const std::string&)>& check) {
  const std::string s = ShippedFile(file);
  ASSERT_FALSE(s.empty()) << file;
  const std::regex element(R"(<QZ_([0-9A-F]{4})_([0-9A-F]{4})>([\s\S]*?)</QZ_\1_\2>)");
  std::set<const TabletModel*> seen;
  for (std::sregex_iterator it(s.begin(), s.end(), element), end; it != end; ++it) {
    const auto vendor = static_cast<uint16_t>(std::stoul((*it)[1], nullptr, 16));
    const auto product = static_cast<uint16_t>(std::stoul((*it)[2], nullptr, 16));
    const TabletModel* model = FindTabletModel(vendor, product);
    ASSERT_NE(model, nullptr) << file << " " << (*it)[1] << "_" << (*it)[2];
    EXPECT_TRUE(seen.insert(model).second) << file << " twice: " << (*it)[1] << "_" << (*it)[2];
    SCOPED_TRACE(file + " QZ_" + (*it)[1].str() + "_" + (*it)[2].str());
    check(*model, (*it)[3]);
  }
  EXPECT_EQ(seen.size(), TabletModels().size()) << file;
}

TEST(ShippedSettingsFiles, WorkAreasCoverTheWholeSurface) {
  const std::regex area(R"(<WorkArea><left>(\d+)</left><top>(\d+)</top><right>(\d+)</right><bottom>(\d+)</bottom></WorkArea>)");
  for (const char* file : kShippedFiles) {
    ForEachModelElement(file, [&](const TabletModel& model, const std::string& body) {
      std::smatch rect;
      ASSERT_TRUE(std::regex_search(body, rect, area));
      EXPECT_EQ(std::stoul(rect[1]), 0u);
      EXPECT_EQ(std::stoul(rect[2]), 0u);
      EXPECT_EQ(std::stoul(rect[3]), model.MaxX);
      EXPECT_EQ(std::stoul(rect[4]), model.MaxY);
    });
  }
}

// Profile 0's lists (the ones restore-default reads from the default file)
// hold one record per express key, soft key and touch key and four per dial,
// and fit a settings-link message.
TEST(ShippedSettingsFiles, KeyListsFitTheTabletsControls) {
  const std::regex profile(R"(<AppID0>\s*<PenButtonData>([\s\S]*?)</AppID0>)");
  const auto records = [](const std::string& profileText, const std::string& category) -> long {
    const std::regex list("<" + category + ">([\\s\\S]*?)</" + category + ">");
    std::smatch m;
    if (!std::regex_search(profileText, m, list)) return -1;
    const std::string text = m[1];
    const std::regex record(R"(<[A-Za-z][\w.-]*><ButtonFunction>)");
    return std::distance(std::sregex_iterator(text.begin(), text.end(), record), std::sregex_iterator());
  };
  for (const char* file : kShippedFiles) {
    ForEachModelElement(file, [&](const TabletModel& model, const std::string& body) {
      std::smatch m;
      ASSERT_TRUE(std::regex_search(body, m, profile));
      const std::string keys = m[1];
      EXPECT_EQ(records(keys, "HotkeyData"), model.HotkeyCount);
      EXPECT_EQ(records(keys, "SoftkeyData"), model.SoftkeyCount);
      EXPECT_EQ(records(keys, "DialData"), 4 * model.DialCount);
      EXPECT_EQ(records(keys, "TouchData"), model.TouchCount);
    });
  }
  for (const TabletModel& model : TabletModels()) {
    EXPECT_LE(model.HotkeyCount, kMaxKeyFunctions) << std::hex << model.ProductId;
    EXPECT_LE(model.SoftkeyCount, kMaxKeyFunctions) << std::hex << model.ProductId;
    EXPECT_LE(model.DialCount, kMaxDialGroups) << std::hex << model.ProductId;
    EXPECT_LE(model.TouchCount, kMaxTouchFunctions) << std::hex << model.ProductId;
  }
}

}  // namespace
}  // namespace corv
