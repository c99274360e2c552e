// The panel layout file read through MSXML: the element view the layout
// reader works on, over an XmlFile that holds res\layout_panel.xml.
#pragma once

#include "settings/core/PanelLayout.h"
#include "shared/win/XmlFile.h"

namespace corv {

class XmlPanelLayout : public PanelLayoutDocument {
 public:
  // The file must outlive this view.
  explicit XmlPanelLayout(XmlFile& file) : file_(file) {}
  std::unique_ptr<LayoutElement> DocumentElement() const override;

 private:
  XmlFile& file_;
};

}  // namespace corv
