// Templates of the about page's dialogs (About.rc).
#pragma once

#define IDD_SOFT_UPDATE 154
#define IDD_DIAGNOSE_TOOL 160
