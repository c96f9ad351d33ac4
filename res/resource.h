// Resource and control ids of the Windows program, shared by the .rc script and the C++ code.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_TEXTART_DIALOG 102

// String table. IDS_FONT_DIR shares its number with a dialog; resource types keep them apart.
#define IDS_ABOUT_MENU 101
#define IDS_FONT_DIR 102

// Icon.
#define IDI_APP_ICON 145

// Controls of the main window.
#define IDC_SOURCE_TEXT 1000
#define IDC_COPY 1001
#define IDC_ART_OUTPUT 1003
#define IDC_FG_CELL 1004
#define IDC_BG_CELL 1005
#define IDC_CLEAR 1006
#define IDC_CONVERT 1007
#define IDC_STATUS 1009
#define IDC_FONT_LIST 1010

// System menu command of the About item; its low four bits are clear, as system commands need.
#define IDM_ABOUT 0x0010

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
