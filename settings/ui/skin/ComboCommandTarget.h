// A page that takes the commands chosen in its drop-downs. The drop-down
// calls it after it has checked the chosen item itself; pages that own only
// one drop-down ignore the control id.
#pragma once

#include <cstdint>

namespace corv::ui {

class ComboCommandTarget {
 public:
  virtual void OnComboCommand(int controlId, uint32_t command) = 0;

 protected:
  ~ComboCommandTarget() = default;
};

}  // namespace corv::ui
