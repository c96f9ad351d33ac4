/*
 * Builds the dialog from its template and routes its messages through a one-entry table, where
 * WM_HELP is the sole message handled here.
 */
#include "about_dlg.h"

CAboutDlg::CAboutDlg(HWND owner) : CDialog(IDD, owner) {}

bool CAboutDlg::DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static constexpr MessageMapEntry<CAboutDlg> kMessageMap[] = {
      {Message<WM_HELP>, 0, 0, &CAboutDlg::OnHelpInfo},
  };
  return WalkMessageMap(*this, kMessageMap, message, wParam, lParam, result);
}

// F1 shows no help here either.
BOOL CAboutDlg::OnHelpInfo(HELPINFO*) { return TRUE; }
