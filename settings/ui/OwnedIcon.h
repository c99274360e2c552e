// An icon that this object destroys (DestroyIcon), such as one the shell
// hands out for a program file. Icons loaded from resources are shared and
// must not be put here.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace corv::ui {

class OwnedIcon {
 public:
  OwnedIcon() = default;
  explicit OwnedIcon(HICON icon) : icon_(icon) {}
  OwnedIcon(const OwnedIcon&) = delete;
  OwnedIcon& operator=(const OwnedIcon&) = delete;
  OwnedIcon(OwnedIcon&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
  OwnedIcon& operator=(OwnedIcon&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.icon_, nullptr));
    return *this;
  }
  ~OwnedIcon() { Reset(); }

  void Reset(HICON icon = nullptr) {
    if (icon_) DestroyIcon(icon_);
    icon_ = icon;
  }
  HICON Get() const { return icon_; }
  explicit operator bool() const { return icon_ != nullptr; }

 private:
  HICON icon_ = nullptr;
};

// The shell's large icon of a file and, when asked, its display name; an
// empty icon when the shell knows no such file.
OwnedIcon ShellFileIcon(const std::wstring& path, std::wstring* displayName = nullptr);

}  // namespace corv::ui
