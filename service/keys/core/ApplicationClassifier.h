// Sorts the foreground application into an ApplicationCode from its window
// class, its process's image path and, as a last resort, the title of the
// window under the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corv {

// What the classifier asks of the desktop. Each answer is read only when a
// rule needs it.
class ForegroundFacts {
 public:
  virtual ~ForegroundFacts() = default;
  // The foreground window's class name (8-bit).
  virtual std::string ClassName() = 0;
  // The full image path of the process that owns the foreground window; the
  // empty text when it cannot be read.
  virtual std::u16string ProcessPath() = 0;
  // Whether a top-level window of the class exists (any title).
  virtual bool WindowOfClassExists(std::u16string_view className) = 0;
  // The title (8-bit, at most 49 characters) of the window under the cursor;
  // false when there is no cursor position or no window there.
  virtual bool TitleUnderCursor(std::string* title) = 0;
};

struct Classification {
  int32_t Code = 0;
  // Set only for a class that no rule names: whether an "sfl_window_class"
  // window exists. Other classes leave the process-wide flag as it was.
  bool SflChecked = false;
  bool SflPresent = false;
};

Classification ClassifyApplication(ForegroundFacts& facts);

}  // namespace corv
