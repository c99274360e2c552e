// The shipped panel layout file (res/layout_panel.xml) held against the
// service's model table: read with the key tabs' own reading rules, each
// model's groups have as many keys as its tablet reports, and laid out with
// the tabs' own arithmetic every control stays on the tab and clear of the
// others.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "service/device/core/TabletModels.h"
#include "settings/core/PanelLayout.h"
#include "settings/pages/keys/core/FunctionPageState.h"
#include "settings/pages/keys/core/KeyTabLayout.h"
#include "tests/settings/core/LayoutElementTree.h"

namespace corv {
namespace {

using test::Node;
using test::TreeDocument;

std::u16string FromUtf8(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    size_t n = 1;
    if (c >= 0xF0) {
      cp = c & 0x07, n = 4;
    } else if (c >= 0xE0) {
      cp = c & 0x0F, n = 3;
    } else if (c >= 0xC0) {
      cp = c & 0x1F, n = 2;
    }
    for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

class TextTreeReader {
 public:
  explicit TextTreeReader(std::string text) : m_Text(std::move(text)) {}

  // False when the text is not a well-nested element tree.
  bool Read(Node& root) {
    SkipMarkup();
    return m_Text.compare(m_At, 1, "<") == 0 && ReadElement(root) &&
           (SkipMarkup(), m_At == m_Text.size());
  }

 private:
  // White space, the declaration and comments.
  void SkipMarkup() {
    for (;;) {
      while (m_At < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_At]))) ++m_At;
      if (m_Text.compare(m_At, 2, "<?") == 0) {
        m_At = m_Text.find("?>", m_At) + 2;
      } else if (m_Text.compare(m_At, 4, "<!--") == 0) {
        m_At = m_Text.find("-->", m_At) + 3;
      } else {
        return;
      }
    }
  }

  bool ReadElement(Node& node) {
    const size_t close = m_Text.find('>', m_At);
    if (close == std::string::npos) return false;
    const std::string name = m_Text.substr(m_At + 1, close - m_At - 1);
    if (name.empty() || name.find_first_of(" /") != std::string::npos) return false;
    node.name = FromUtf8(name);
    m_At = close + 1;
    std::string text;
    for (;;) {
      const size_t lt = m_Text.find('<', m_At);
      if (lt == std::string::npos) return false;
      text += m_Text.substr(m_At, lt - m_At);
      m_At = lt;
      if (m_Text.compare(m_At, 2, "</") == 0) {
        const std::string end = "</" + name + ">";
        if (m_Text.compare(m_At, end.size(), end) != 0) return false;
        m_At += end.size();
        if (node.children.empty()) node.text = FromUtf8(text);
        return true;
      }
      if (m_Text.compare(m_At, 4, "<!--") == 0) {
        m_At = m_Text.find("-->", m_At) + 3;
        continue;
      }
      node.children.push_back(Node{u""});
      if (!ReadElement(node.children.back())) return false;
    }
  }

  std::string m_Text;
  size_t m_At = 0;
};

// The shipped file as an element tree, enough for its plain XML: elements,
// text, a declaration; no attributes are read.
struct ShippedLayout {
  Node Root{u""};
  bool Loaded = false;
  ShippedLayout() {
    std::ifstream in(std::string(CORV_SOURCE_DIR) + "/res/layout_panel.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Loaded = TextTreeReader(text.str()).Read(Root);
  }
  TreeDocument Document() const { return TreeDocument(Root); }
};

std::string ModelName(const TabletModel& model) {
  char name[16];
  std::snprintf(name, sizeof name, "%04X_%04X", model.VendorId, model.ProductId);
  return name;
}

bool Inside(const Rect& r) {
  return r.left >= 0 && r.top >= 0 && r.right <= kKeyTabDesignWidth && r.bottom <= kKeyTabDesignHeight &&
         r.left < r.right && r.top < r.bottom;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
         ", " + std::to_string(r.bottom) + ")";
}

TEST(ShippedPanelLayout, EveryModelHasTheKeysItsTabletReports) {
  const ShippedLayout shipped;
  ASSERT_TRUE(shipped.Loaded);
  const TreeDocument layout = shipped.Document();
  std::set<std::u16string> known;
  for (const TabletModel& model : TabletModels()) {
    SCOPED_TRACE(ModelName(model));
    known.insert(LayoutDeviceName(model.VendorId, model.ProductId));
    const PanelKeyLists keys = ReadPanelLayout(layout, model.VendorId, model.ProductId, 1033);
    EXPECT_EQ(keys.HotkeyKeys.size(), model.HotkeyCount);
    EXPECT_EQ(keys.SoftkeyKeys.size(), model.SoftkeyCount);
    EXPECT_EQ(keys.DialKeys.size(), 4u * model.DialCount);
    EXPECT_EQ(keys.TouchKeys.size(), model.TouchCount);
    for (const PanelKey& key : keys.TouchKeys) EXPECT_FALSE(key.Name.empty());
  }
  // No element for a model the service does not know, and none twice.
  std::set<std::u16string> seen;
  for (const Node& element : shipped.Root.children) {
    EXPECT_TRUE(known.count(element.name)) << std::string(element.name.begin(), element.name.end());
    EXPECT_TRUE(seen.insert(element.name).second) << std::string(element.name.begin(), element.name.end());
  }
}

// Drop-downs, labels, description lines and dial frames as the tabs place
// them in the design space: on the tab, and no two controls of different
// keys (or two dial frames) on top of each other.
TEST(ShippedPanelLayout, KeyControlsStayOnTheTabAndApart) {
  const ShippedLayout shipped;
  ASSERT_TRUE(shipped.Loaded);
  const TreeDocument layout = shipped.Document();
  const DesignToPage design = DesignToPage::ForPage(kKeyTabDesignWidth, kKeyTabDesignHeight);
  for (const TabletModel& model : TabletModels()) {
    const PanelKeyLists keys = ReadPanelLayout(layout, model.VendorId, model.ProductId, 1033);
    const struct {
      KeyTab Tab;
      const std::vector<PanelKey>& Keys;
    } tabs[] = {{KeyTab::Hotkey, keys.HotkeyKeys},
                {KeyTab::Softkey, keys.SoftkeyKeys},
                {KeyTab::Dial, keys.DialKeys},
                {KeyTab::Touch, keys.TouchKeys}};
    for (const auto& tab : tabs) {
      SCOPED_TRACE(ModelName(model) + " tab " + std::to_string(static_cast<int>(tab.Tab)));
      const KeyTabLayout laid = LayOutKeyTab(tab.Tab, tab.Keys, design);
      ASSERT_EQ(laid.Keys.size(), tab.Keys.size());
      for (size_t i = 0; i < laid.Keys.size(); ++i) {
        const KeyControlLayout& a = laid.Keys[i];
        for (const Rect& r : {a.Combo, a.Label, a.Description}) EXPECT_TRUE(Inside(r)) << i << " " << Show(r);
        for (size_t j = i + 1; j < laid.Keys.size(); ++j) {
          const KeyControlLayout& b = laid.Keys[j];
          for (const Rect& ra : {a.Combo, a.Label, a.Description}) {
            for (const Rect& rb : {b.Combo, b.Label, b.Description}) {
              EXPECT_FALSE(Overlap(ra, rb)) << i << " " << Show(ra) << " and " << j << " " << Show(rb);
            }
          }
        }
      }
      for (size_t g = 0; g < laid.DialGroups.size(); ++g) {
        EXPECT_TRUE(Inside(laid.DialGroups[g].Frame)) << Show(laid.DialGroups[g].Frame);
        for (size_t h = g + 1; h < laid.DialGroups.size(); ++h) {
          EXPECT_FALSE(Overlap(laid.DialGroups[g].Frame, laid.DialGroups[h].Frame));
        }
      }
    }
  }
}

// Every tab a model's function page shows that has a panel picture names a
// picture the settings application carries.
TEST(ShippedPanelLayout, PanelPicturesOfShownTabsExist) {
  for (const TabletModel& model : TabletModels()) {
    const KeyCounts counts{model.HotkeyCount, model.SoftkeyCount, model.DialCount, model.TouchCount};
    for (KeyTab tab : KeyTabOrder(counts, model.ProductId)) {
      const int picture = PanelPictureId(tab, model.VendorId, model.ProductId);
      if (picture == 0) continue;
      const std::string path = std::string(CORV_SOURCE_DIR) + "/settings/res/png/" + std::to_string(picture) + ".png";
      EXPECT_TRUE(std::ifstream(path).good()) << ModelName(model) << " " << path;
    }
  }
}

}  // namespace
}  // namespace corv
