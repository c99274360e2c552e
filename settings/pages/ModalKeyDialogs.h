// The dialogs a key page opens when a function needs a text: the key-stroke
// dialog, the dial key-stroke dialog and the run-application dialog, each run
// modally over the page's top-level window.
#pragma once

#include <windows.h>

#include "settings/core/KeyFunctionChoice.h"

namespace corv {

struct KeyDialogChoice {
  bool keyStroke = false;
  bool dialKeyStroke = false;
  bool appPath = false;
};

// Only the dialogs asked for; the others stay empty (no dialog for that code).
KeyChoiceDialogs ModalKeyDialogs(HWND page, const KeyDialogChoice& offered);

}  // namespace corv
