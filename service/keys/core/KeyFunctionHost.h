// What a key function reaches of its tablet and of the service: the input
// path, the keyboard layout, the tablet's state, and the actions that leave
// the service (messages to the settings application, starting programs).
// The service implements it for each tablet; tests script it.
#pragma once

#include <cstdint>
#include <string>

#include "service/keys/core/InputSink.h"
#include "service/keys/core/KeyLayout.h"

namespace corv {

class KeyFunctionHost {
 public:
  virtual ~KeyFunctionHost() = default;

  virtual InputSink& Input() = 0;
  virtual const KeyLayout& Layout() const = 0;

  // The code the classifier left at the last pen activity.
  virtual int32_t ApplicationCode() const = 0;
  virtual uint8_t EraserMode() const = 0;
  virtual void SetEraserMode(uint8_t mode) = 0;
  // Flips the process-wide fine mode in one step (two tablets' presses at
  // once must not cancel each other); the new state, 0 or 1.
  virtual int32_t ToggleFineMode() = 0;

  // WM_SERVICE_MESSAGE to the settings application's window, when it exists.
  virtual void PostToSettings(uint32_t code, int64_t lParam) = 0;
  // A text for the settings application's message bar.
  virtual void SendOsdText(const std::u16string& text) = 0;
  // Opens a "run" key's target (program, document, folder or web address)
  // for the desktop user.
  virtual void RunProgram(const std::u16string& path) = 0;
  // Shows the settings application, starting it when its window is absent.
  virtual void OpenSettingsApplication() = 0;
  // Maps the tablet onto the monitor after the one under the cursor and
  // tells the settings application.
  virtual void NextMonitor() = 0;
  // Moves the dial used last to its next mode and shows the mode.
  virtual void NextDialFunction() = 0;

  // The full image path of the process that owns the foreground window; the
  // empty text when it cannot be read.
  virtual std::u16string ForegroundProcessPath() = 0;
};

}  // namespace corv
