#include "text_art_app.h"

#include <commctrl.h>

#include "fonts/font_file_error.h"
#include "text_art_dlg.h"
#include "text/cp932_wide.h"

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
    const std::string& message = fontError->message();
    std::wstring text;
    // The path came from a list entry, so it is valid code page 932; should it not be, the
    // bytes are shown one for one rather than an empty box.
    if (!tilemo::Cp932ToWide(message, text)) text.assign(message.begin(), message.end());
    return {text, MB_ICONSTOP};
  }
  return CWinApp::DescribeException(error);
}
