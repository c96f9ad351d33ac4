// The About box, opened from the main window's system menu.
#pragma once

#include "dialog.h"
#include "resource.h"

/// The About box: the icon, the program's name and version, and the maker's notice.
class CAboutDlg : public CDialog {
 public:
  static constexpr UINT IDD = IDD_ABOUTBOX;

  /// owner is the main window, disabled while the box is open.
  explicit CAboutDlg(HWND owner);

 protected:
  bool DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  BOOL OnHelpInfo(HELPINFO* info);
};
