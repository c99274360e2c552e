#include "settings/app/XmlPanelLayout.h"

#include <string>

#include "shared/win/WideText.h"

namespace corv {

namespace {

// A failing COM call while reading counts as a missing element or an empty
// text: the keys then show without that part, the window keeps working.
class XmlLayoutElement : public LayoutElement {
 public:
  XmlLayoutElement(XmlFile& file, XmlNode node) : file_(file), node_(std::move(node)) {}

  std::unique_ptr<LayoutElement> FindChild(std::u16string_view name) const override {
    try {
      const std::wstring wideName = ToWide(name);
      XmlNode child = file_.FindChild(node_.Get(), wideName.c_str());
      if (!child) return nullptr;
      return std::make_unique<XmlLayoutElement>(file_, std::move(child));
    } catch (const ComError&) {
      return nullptr;
    }
  }

  std::vector<std::unique_ptr<LayoutElement>> ChildElements(size_t limit) const override {
    std::vector<std::unique_ptr<LayoutElement>> children;
    try {
      for (XmlNode& child : file_.ChildElements(node_.Get(), limit)) {
        children.push_back(std::make_unique<XmlLayoutElement>(file_, std::move(child)));
      }
    } catch (const ComError&) {
    }
    return children;
  }

  std::u16string Name() const override {
    if (!node_) return {};
    try {
      return FromWide(XmlFile::NodeName(node_.Get()));
    } catch (const ComError&) {
      return {};
    }
  }

  std::u16string Text() const override {
    if (!node_) return {};
    return FromWide(XmlFile::NodeText(node_.Get()));
  }

 private:
  XmlFile& file_;
  XmlNode node_;
};

}  // namespace

std::unique_ptr<LayoutElement> XmlPanelLayout::DocumentElement() const {
  if (!file_.HasRoot()) return nullptr;
  // The file's lookups take no parent to mean the document element.
  return std::make_unique<XmlLayoutElement>(file_, XmlNode());
}

}  // namespace corv
