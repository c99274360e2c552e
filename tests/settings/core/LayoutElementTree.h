// An in-memory element tree that the panel layout reader can walk, for
// tests that describe a layout file or read one without the XML library.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/core/PanelLayout.h"

namespace corv::test {

// Children are held by value, so copying a Node copies its whole subtree, and a document can own a
// tree assembled from local variables.
struct Node {
  std::u16string name;
  std::u16string text = {};
  std::vector<Node> children = {};
};

class TreeElement : public LayoutElement {
 public:
  explicit TreeElement(const Node& node) : node_(node) {}
  std::unique_ptr<LayoutElement> FindChild(std::u16string_view name) const override {
    for (const Node& child : node_.children) {
      // The comparison is exact, case included, and the first child of that name wins when several
      // share it.
      if (child.name == name) return std::make_unique<TreeElement>(child);
    }
    return nullptr;
  }
  std::vector<std::unique_ptr<LayoutElement>> ChildElements(size_t limit) const override {
    std::vector<std::unique_ptr<LayoutElement>> children;
    for (const Node& child : node_.children) {
      // Checked before each push, so a limit of 0 gives an empty list.
      if (children.size() == limit) break;
      children.push_back(std::make_unique<TreeElement>(child));
    }
    return children;
  }
  std::u16string Name() const override { return node_.name; }
  std::u16string Text() const override { return node_.text; }

 private:
  // A reference into the tree, not a copy. This element and those it hands out can be used only
  // while the document that owns the nodes lives.
  const Node& node_;
};

class TreeDocument : public PanelLayoutDocument {
 public:
  explicit TreeDocument(Node root) : root_(std::move(root)) {}
  std::unique_ptr<LayoutElement> DocumentElement() const override {
    return std::make_unique<TreeElement>(root_);
  }
  const Node& Root() const { return root_; }

 private:
  Node root_;
};

}  // namespace corv::test
