#include "settings/pages/PageFrame.h"

#include "settings/res/ResourceIds.h"

namespace corv {

namespace {
// Background pictures of the pages.
constexpr uint32_t kPageBackground = 188;  // function page
}  // namespace

CFunctionPageFrame::CFunctionPageFrame(PageHost& host)
    : SettingsPage(IDD_FUNCTION_PAGE, kPageBackground, host,
                   {{1286, L"function_window", L"noShortcutKey"}}) {}

}  // namespace corv
