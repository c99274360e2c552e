// The main window's pages until each is built: its template, its background
// picture, its template texts from the language file and the tablet it was
// given. A page's own class takes the place of its frame here.
#pragma once

#include "settings/pages/SettingsPage.h"

namespace corv {

class CFunctionPageFrame : public SettingsPage {
 public:
  explicit CFunctionPageFrame(PageHost& host);
};

}  // namespace corv
