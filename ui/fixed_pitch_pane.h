// The output pane's own fixed-pitch font, so that the art's columns line up whatever its cells,
// kept through the dialog manager's handling of a DPI change.
#pragma once

#include <windows.h>

#include <functional>

#include "controls.h"

/// The pane and the font it draws the art in.
class CFixedPitchPane {
 public:
  /// Binds the pane and asks the dialog manager to leave its font alone on DPI changes; false
  /// when the system lacks that request (before Windows 10 1703, and Wine).
  bool Attach(HWND pane);
  /// Gives the pane a new fixed-pitch font of the given height (LOGFONT lfHeight); the pane
  /// keeps the font it has when none can be made.
  void SetFont(LONG height);
  /// For WM_DPICHANGED: runs the dialog manager's handling first, which may send the pane the
  /// rescaled dialog font, then gives the pane its own font at the new DPI.
  void OnDpiChanged(UINT dpi, const std::function<void()>& defaultHandling);

  /// The font's size in points, the dialog font's.
  static constexpr int kPoints = 9;

 private:
  CWnd m_pane;
  CFont m_font;  ///< deleted after the pane has let go of it
};
