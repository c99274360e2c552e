#include "settings/pages/PageFrame.h"

#include "settings/res/ResourceIds.h"

namespace corv {

namespace {
// Background pictures of the pages.
constexpr uint32_t kPenBackground = 192;
constexpr uint32_t kPageBackground = 188;  // function page
constexpr uint32_t kMapBackground = 194;
}  // namespace

CPenPageFrame::CPenPageFrame(PageHost& host)
    : SettingsPage(IDD_PEN_PAGE, kPenBackground, host,
                   {{1140, L"pen_window", L"current_pressue"},
                    {1098, L"pen_window", L"tip_pressure"},
                    {1062, L"pen_window", L"input"},
                    {1061, L"pen_window", L"output"},
                    {1063, L"main_window", L"setdefault"}}) {}

CMapPageFrame::CMapPageFrame(PageHost& host)
    : SettingsPage(IDD_MAP_PAGE, kMapBackground, host,
                   {{1133, L"map_window", L"tablet_mode"},
                    {1069, L"map_window", L"pen"},
                    {1070, L"map_window", L"mouse"},
                    {1102, L"map_window", L"mouse_rate"},
                    {1099, L"map_window", L"slow"},
                    {1100, L"map_window", L"fast"},
                    {1131, L"map_window", L"screen_map"},
                    {1132, L"map_window", L"workarea_set"},
                    {1042, L"map_window", L"right_hand"},
                    {1043, L"map_window", L"left_hand"},
                    {1045, L"map_window", L"enable_tabletpc"},
                    {1252, L"map_window", L"rotate"},
                    {1255, L"map_window", L"Calibrated"},
                    {1218, L"map_window", L"StartCalibrate"},
                    {1256, L"map_window", L"monitorSetting"},
                    {1219, L"map_window", L"setting"},
                    {1073, L"main_window", L"setdefault"}}) {}

CFunctionPageFrame::CFunctionPageFrame(PageHost& host)
    : SettingsPage(IDD_FUNCTION_PAGE, kPageBackground, host,
                   {{1286, L"function_window", L"noShortcutKey"}}) {}

}  // namespace corv
