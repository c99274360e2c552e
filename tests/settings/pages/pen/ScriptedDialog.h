// Runs a modal dialog of the settings application with a script: each step
// runs from the dialog's own loop, after every message the previous step
// posted has been handled, so posted keys pass the dialog's key capture as
// real keys would.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <utility>

namespace corv::test {

inline constexpr UINT kNextStep = WM_APP + 40;

template <class DialogClass>
class ScriptedDialog : public DialogClass {
 public:
  using Step = std::function<void(ScriptedDialog&)>;

  template <class... Args>
  explicit ScriptedDialog(std::deque<Step> steps, Args&&... args)
      : DialogClass(std::forward<Args>(args)...), steps_(std::move(steps)) {}

  // Posts a key press and release to the focused control, as the keyboard
  // would (WM_SYSKEYDOWN while Alt is held).
  void Key(UINT virtualKey, bool alt = false) {
    HWND target = GetFocus() ? GetFocus() : this->Handle();
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, alt ? 0x20000000 : 0);
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, alt ? 0xE0000000 : 0xC0000000);
  }
  void Click(int id) { PostMessageW(this->Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  std::wstring ItemText(int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(this->Handle(), id, text, 256);
    return text;
  }

 protected:
  bool OnInitDialog() override {
    const bool result = DialogClass::OnInitDialog();
    PostMessageW(this->Handle(), kNextStep, 0, 0);
    return result;
  }
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kNextStep) return DialogClass::OnMessage(message, wParam, lParam);
    if (!steps_.empty()) {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step(*this);
      PostMessageW(this->Handle(), kNextStep, 0, 0);
    }
    return 0;
  }

 private:
  std::deque<Step> steps_;
};

}  // namespace corv::test
