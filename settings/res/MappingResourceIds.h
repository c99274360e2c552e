// Resources of the mapping page's dialogs and windows.
#pragma once

#define IDD_CALIBRATION 141
#define IDD_SCREEN_CAPTURE 143
#define IDD_WORK_AREA 144
#define IDD_SCREEN_AREA 151
#define IDD_MONITOR_SETTING 159

#define IDC_FIRST_CORNER_CURSOR 184
#define IDC_SECOND_CORNER_CURSOR 185
