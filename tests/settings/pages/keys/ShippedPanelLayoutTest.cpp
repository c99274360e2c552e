// The shipped panel layout file (res/layout_panel.xml) held against the
// service's model table: read with the key tabs' own reading rules, each
// model's groups have as many keys as its tablet reports, and laid out with
// the tabs' own arithmetic every control stays on the tab's panel, clear of
// the others and on a card of the panel picture the tab shows (the cards as
// the picture script wrote them beside the pictures).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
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

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.left < inner.right && inner.top < inner.bottom;
}

// On the part of the tab the panel picture shows.
bool Inside(const Rect& r) { return Contains(Rect{0, 0, kKeyPanelDesignRight, kKeyPanelDesignBottom}, r); }

Rect Deflated(const Rect& r, int by) { return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A model's keys, per tab.
struct TabKeys {
  KeyTab Tab;
  const std::vector<PanelKey>& Keys;
};

std::array<TabKeys, 4> TabsOf(const PanelKeyLists& keys) {
  return {{{KeyTab::Hotkey, keys.HotkeyKeys},
           {KeyTab::Softkey, keys.SoftkeyKeys},
           {KeyTab::Dial, keys.DialKeys},
           {KeyTab::Touch, keys.TouchKeys}}};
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

// Every model's four key lists as the shipped layout file gives them, laid
// out with the tabs' own arithmetic in the design space.
template <typename Check>
void ForEachShippedTab(Check check) {
  const ShippedLayout shipped;
  ASSERT_TRUE(shipped.Loaded);
  const TreeDocument layout = shipped.Document();
  const DesignToPage design = DesignToPage::ForPage(kKeyTabDesignWidth, kKeyTabDesignHeight);
  for (const TabletModel& model : TabletModels()) {
    const PanelKeyLists keys = ReadPanelLayout(layout, model.VendorId, model.ProductId, 1033);
    for (const TabKeys& tab : TabsOf(keys)) {
      SCOPED_TRACE(ModelName(model) + " tab " + std::to_string(static_cast<int>(tab.Tab)));
      check(model, tab, LayOutKeyTab(tab.Tab, tab.Keys, design));
    }
  }
}

// Drop-downs, labels, description lines and dial frames as the tabs place
// them in the design space: on the tab's panel (above the restore button's
// row), and no two controls of different keys (or two dial frames) on top
// of each other.
TEST(ShippedPanelLayout, KeyControlsStayOnTheTabAndApart) {
  ForEachShippedTab([](const TabletModel&, const TabKeys& tab, const KeyTabLayout& laid) {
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
  });
}

// What each panel picture draws where, in the tabs' design space, as the
// picture script writes it beside the pictures: the device's edge and the
// cards the keys sit on.
struct PanelPictures {
  std::map<int, std::vector<Rect>> Cards;
  std::map<int, Rect> Edges;
  bool Loaded = false;
  PanelPictures() {
    std::ifstream in(std::string(CORV_SOURCE_DIR) + "/settings/res/panel_cards.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      int picture = 0;
      std::string what;
      Rect r;
      if (!(fields >> picture >> what >> r.left >> r.top >> r.right >> r.bottom)) return;
      if (what == "card") {
        Cards[picture].push_back(r);
      } else if (what == "edge") {
        Edges[picture] = r;
      } else {
        return;
      }
    }
    Loaded = !Cards.empty();
  }
};

// Room between a card's border and the controls on it, in design units.
constexpr int kCardMargin = 2;
// A group box's edge runs through the middle of its caption, about this far
// below the box's top.
constexpr int kGroupCaptionHalf = 6;

// A dial's card lies under its group box's edge, each border within
// kCardMargin of it: neither pokes out of the other.
bool UnderTheEdge(const Rect& card, const Rect& frame) {
  const auto near = [](int a, int b) { return a - b <= kCardMargin && b - a <= kCardMargin; };
  return near(card.left, frame.left) && near(card.top, frame.top + kGroupCaptionHalf) &&
         near(card.right, frame.right) && near(card.bottom, frame.bottom);
}

// Each key of a tab that shows a panel picture sits on a card of that
// picture: its drop-down, label and description line inside one card with
// room to spare; a dial's four modes share a card, which lies under the
// dial's frame.
// A picture that models with different key counts share holds every
// model's keys. The pictures draw the device's edge and their cards on the
// panel, clear of the restore button's row.
TEST(ShippedPanelLayout, EveryKeySitsOnACardOfItsPanelPicture) {
  const PanelPictures pictures;
  ASSERT_TRUE(pictures.Loaded);
  ForEachShippedTab([&](const TabletModel& model, const TabKeys& tab, const KeyTabLayout& laid) {
    const int picture = PanelPictureId(tab.Tab, model.VendorId, model.ProductId);
    if (picture == 0 || laid.Keys.empty()) return;
    SCOPED_TRACE("picture " + std::to_string(picture));
    const auto cards = pictures.Cards.find(picture);
    ASSERT_NE(cards, pictures.Cards.end());
    // The card under each key's drop-down holds the key's other controls.
    std::vector<const Rect*> cardOf(laid.Keys.size(), nullptr);
    for (size_t i = 0; i < laid.Keys.size(); ++i) {
      const KeyControlLayout& key = laid.Keys[i];
      for (const Rect& card : cards->second) {
        if (Contains(Deflated(card, kCardMargin), key.Combo)) cardOf[i] = &card;
      }
      if (!cardOf[i]) {
        ADD_FAILURE() << "key " << i << " drop-down " << Show(key.Combo) << " on no card";
        continue;
      }
      for (const Rect& r : {key.Label, key.Description}) {
        EXPECT_TRUE(Contains(Deflated(*cardOf[i], kCardMargin), r))
            << "key " << i << " " << Show(r) << " off its card " << Show(*cardOf[i]);
      }
    }
    for (const DialGroupLayout& group : laid.DialGroups) {
      const size_t first = static_cast<size_t>(group.DialNumber) * 4;
      if (!cardOf[first]) continue;
      EXPECT_TRUE(UnderTheEdge(*cardOf[first], group.Frame))
          << "dial " << group.DialNumber << " frame " << Show(group.Frame) << " and its card "
          << Show(*cardOf[first]);
      for (size_t i = first; i < std::min(first + 4, laid.Keys.size()); ++i) EXPECT_EQ(cardOf[i], cardOf[first]);
    }
  });
  for (const auto& [picture, cards] : pictures.Cards) {
    SCOPED_TRACE("picture " + std::to_string(picture));
    for (const Rect& card : cards) EXPECT_TRUE(Inside(card)) << Show(card);
    const auto edge = pictures.Edges.find(picture);
    ASSERT_NE(edge, pictures.Edges.end());
    // The edge runs out of the picture on the left.
    EXPECT_TRUE(edge->second.top >= 0 && edge->second.bottom <= kKeyPanelDesignBottom) << Show(edge->second);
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
