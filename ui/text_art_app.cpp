#include "text_art_app.h"

#include <commctrl.h>

#include "files/font_file_error.h"
#include "text_art_dlg.h"

// The one application object; wWinMain finds it once static construction is over.
CTextArtApp theApp;

BOOL CTextArtApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  // No dialog hosts an ActiveX control, so there is no control container to enable.

  CTextArtDlg dialog;
  SetMainWnd(&dialog);
  dialog.DoModal();
  SetMainWnd(nullptr);
  // The dialog was the program: end at once rather than enter a message loop.
  return FALSE;
}

ExceptionReport CTextArtApp::DescribeException(const std::exception& error) const {
  if (const auto* fontError = dynamic_cast<const tilemo::FontFileError*>(&error)) {
    // The file's real name, even one without a code page 932 form.
    return {tilemo::FileErrorWideText(fontError->cause(), fontError->path()), MB_ICONSTOP};
  }
  return CWinApp::DescribeException(error);
}
