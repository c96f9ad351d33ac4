// The main window: three fields, the font list, the output pane and the status line.
#pragma once

#include <optional>
#include <string>

#include "request/convert_request.h"
#include "dialog.h"
#include "fixed_pitch_pane.h"
#include "resource.h"

/// The main dialog.
class CTextArtDlg : public CDialog {
 public:
  static constexpr UINT IDD = IDD_TEXTART_DIALOG;

  CTextArtDlg();

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void OnPaint();
  HICON OnQueryDragIcon();
  BOOL OnHelpInfo(HELPINFO* info);
  void OnSysCommand(UINT id, LPARAM position);
  void OnDpiChanged(UINT dpi, const RECT* suggested);
  void OnConvert();
  void OnCopy();
  void OnClear();
  /// A field could not take all of a paste, or ran out of memory. (The output pane's text is
  /// set by the program, whose SetWindowText reports it.)
  void OnFieldFull();

  /// Adds the About item to the system menu.
  void AddAboutMenuItem();
  /// The font folder prefix from the string table, in FilePath's form (UTF-8).
  std::string FontFolderPrefix() const;
  /// The path a font list entry is opened by: the prefix and the entry; none when no entry is selected.
  std::optional<tilemo::FilePath> FontPathFor(const std::optional<tilemo::FilePath>& fontName) const;
  /// The selected font list entry, or none when nothing is selected.
  std::optional<tilemo::FilePath> GetSelectedFontName() const;
  /// Makes the font list's dropped-down list as wide as its longest entry.
  void FitFontListWidth();
  /// Puts the output pane's caret at the end of the art's last row.
  void MoveCaretToEndOfArt();

  HICON m_hIcon;          ///< the application icon, for the window, the taskbar and minimized painting
  CComboBox m_fontList;   ///< IDC_FONT_LIST
  CEdit m_sourceText;     ///< IDC_SOURCE_TEXT
  CEdit m_foreground;     ///< IDC_FG_CELL
  CEdit m_background;     ///< IDC_BG_CELL
  CEdit m_output;         ///< IDC_ART_OUTPUT
  CStatic m_status;       ///< IDC_STATUS
  CFixedPitchPane m_outputFont;  ///< the output pane's fixed-pitch font; deleted after the window is gone
};
