#include "text_art_dlg.h"

#include <algorithm>
#include <new>

#include "about_dlg.h"
#include "jis_twins.h"
#include "request/status_messages.h"
#include "text/cp932_wide.h"
#include "text/utf8_wide.h"

namespace {

// The files of the font folder that the font list shows.
constexpr wchar_t kFontListPattern[] = L"font/*.bdf";

// Whether a key is down at the time of the message being handled (high bit of GetKeyState).
bool KeyHeld(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

std::wstring Wide(const std::string& cp932) {
  std::wstring wide;
  tilemo::Cp932ToWide(cp932, wide);
  return wide;
}

// A field's text for the engine; the JIS forms of seven characters become their code page 932
// twins first, as they would otherwise have no code page 932 form. whole, when given, tells
// whether every character had a form (the others become '?').
std::string Cp932Text(const CWnd& control, bool* whole = nullptr) {
  bool lost = false;
  std::string text = tilemo::WideToCp932(WithCp932Twins(control.GetWindowText()), &lost);
  if (whole != nullptr) *whole = !lost;
  return text;
}

}  // namespace

CTextArtDlg::CTextArtDlg()
    : CDialog(IDD),
      m_hIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON))) {}

bool CTextArtDlg::DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static constexpr MessageMapEntry<CTextArtDlg> kMessageMap[] = {
      {Message<WM_SYSCOMMAND>, 0, 0, &CTextArtDlg::OnSysCommand},
      {Message<WM_PAINT>, 0, 0, &CTextArtDlg::OnPaint},
      {Message<WM_QUERYDRAGICON>, 0, 0, &CTextArtDlg::OnQueryDragIcon},
      {Message<WM_HELP>, 0, 0, &CTextArtDlg::OnHelpInfo},
      {Message<WM_DPICHANGED>, 0, 0, &CTextArtDlg::OnDpiChanged},
      {Message<WM_COMMAND>, IDC_CONVERT, BN_CLICKED, &CTextArtDlg::OnConvert},
      {Message<WM_COMMAND>, IDC_COPY, BN_CLICKED, &CTextArtDlg::OnCopy},
      {Message<WM_COMMAND>, IDC_CLEAR, BN_CLICKED, &CTextArtDlg::OnClear},
      {Message<WM_COMMAND>, IDC_SOURCE_TEXT, EN_MAXTEXT, &CTextArtDlg::OnFieldFull},
      {Message<WM_COMMAND>, IDC_FG_CELL, EN_MAXTEXT, &CTextArtDlg::OnFieldFull},
      {Message<WM_COMMAND>, IDC_BG_CELL, EN_MAXTEXT, &CTextArtDlg::OnFieldFull},
      {Message<WM_COMMAND>, IDC_SOURCE_TEXT, EN_ERRSPACE, &CTextArtDlg::OnFieldFull},
      {Message<WM_COMMAND>, IDC_FG_CELL, EN_ERRSPACE, &CTextArtDlg::OnFieldFull},
      {Message<WM_COMMAND>, IDC_BG_CELL, EN_ERRSPACE, &CTextArtDlg::OnFieldFull},
  };
  return WalkMessageMap(*this, kMessageMap, message, wParam, lParam, result);
}

void CTextArtDlg::DoDataExchange(CDataExchange& dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_FONT_LIST, m_fontList);
  DDX_Control(dx, IDC_SOURCE_TEXT, m_sourceText);
  DDX_Control(dx, IDC_FG_CELL, m_foreground);
  DDX_Control(dx, IDC_BG_CELL, m_background);
  DDX_Control(dx, IDC_ART_OUTPUT, m_output);
  DDX_Control(dx, IDC_STATUS, m_status);
}

BOOL CTextArtDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AddAboutMenuItem();

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  // Ordinary and read-only files; folders, hidden and system files stay out. A missing
  // folder simply leaves the list empty.
  m_fontList.Dir(DDL_READONLY, kFontListPattern);

  m_foreground.SetWindowText(Wide(tilemo::messages::kDefaultForeground));
  m_background.SetWindowText(Wide(tilemo::messages::kDefaultBackground));

  // An edit control takes 30,000 characters (Windows: 32,767) typed or pasted unless told
  // otherwise; 0 lifts the limit to what the control can hold.
  for (const CEdit* field : {&m_sourceText, &m_foreground, &m_background}) field->SetLimitText(0);

  // The pane's font has the dialog font's height, which the dialog manager made for this DPI.
  m_outputFont.Attach(m_output.GetSafeHwnd());
  LOGFONTW dialogFont{};
  const bool known = GetObjectW(GetFont(), sizeof dialogFont, &dialogFont) != 0;
  m_outputFont.SetFont(known ? dialogFont.lfHeight : -MulDiv(CFixedPitchPane::kPoints, 96, 72));
  FitFontListWidth();
  return TRUE;  // the dialog manager focuses the first tab stop, the source field
}

void CTextArtDlg::AddAboutMenuItem() {
  const HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE);
  if (systemMenu == nullptr) return;
  // With a buffer length of 0, LoadStringW hands back a pointer to the resource text itself.
  const wchar_t* text = nullptr;
  const int length =
      LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUT_MENU, reinterpret_cast<wchar_t*>(&text), 0);
  if (length <= 0 || text == nullptr) return;
  const std::wstring menuText(text, static_cast<std::size_t>(length));
  AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(systemMenu, MF_STRING, IDM_ABOUT, menuText.c_str());
}

void CTextArtDlg::OnSysCommand(UINT id, LPARAM) {
  // The low four bits of a system command are the system's own.
  if ((id & 0xFFF0) == IDM_ABOUT) {
    CAboutDlg about(m_hWnd);
    about.DoModal();
  } else {
    Default();
  }
}

void CTextArtDlg::OnPaint() {
  if (!IsIconic(m_hWnd)) {
    Default();
    return;
  }
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(m_hWnd, &paint);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(m_hWnd, &client);
  const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, m_hIcon);
  EndPaint(m_hWnd, &paint);
}

HICON CTextArtDlg::OnQueryDragIcon() { return m_hIcon; }

void CTextArtDlg::OnDpiChanged(UINT dpi, const RECT*) {
  // The dialog manager scales the template and its font (per-monitor awareness v2); the pane's
  // own font is ours to make again, and the font list's width to measure again.
  m_outputFont.OnDpiChanged(dpi, [this] { Default(); });
  FitFontListWidth();
}

void CTextArtDlg::FitFontListWidth() {
  // The dropped-down list is as wide as the box unless told otherwise, which cuts long file
  // names; it is measured in the box's own font.
  const HWND box = m_fontList.GetSafeHwnd();
  const HDC dc = GetDC(box);
  if (dc == nullptr) return;
  const HGDIOBJ previous = SelectObject(dc, m_fontList.GetFont());
  int widest = 0;
  for (int i = 0; i < m_fontList.GetCount(); ++i) {
    const std::wstring entry = m_fontList.GetLBText(i);
    SIZE size{};
    if (GetTextExtentPoint32W(dc, entry.c_str(), static_cast<int>(entry.size()), &size)) {
      widest = std::max<int>(widest, size.cx);
    }
  }
  SelectObject(dc, previous);
  ReleaseDC(box, dc);
  // The list's border and the item's margin on both sides, and its vertical scroll bar.
  m_fontList.SetDroppedWidth(widest + 4 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL));
}

void CTextArtDlg::MoveCaretToEndOfArt() {
  // The art ends in a line break, so the edit control's own Ctrl+End stops on the empty line
  // after it, at column 0, and the end of the last row stays out of sight.
  int line = m_output.GetLineCount() - 1;
  if (line > 0 && m_output.LineLength(m_output.LineIndex(line)) == 0) --line;
  const int start = m_output.LineIndex(line);
  const int end = start + m_output.LineLength(start);
  m_output.SetSel(end, end);
  m_output.ScrollCaret();
}

void CTextArtDlg::OnFieldFull() {
  // A field that cannot take the rest of a paste keeps what fit; it is reported rather than
  // dropped silently. With the limit lifted only memory runs out.
  throw std::bad_alloc();
}

BOOL CTextArtDlg::OnHelpInfo(HELPINFO*) { return TRUE; }

std::optional<tilemo::FilePath> CTextArtDlg::GetSelectedFontName() const {
  const int selected = m_fontList.GetCurSel();
  if (selected == CB_ERR) return std::nullopt;
  // The file's real name, even one without a code page 932 form.
  return tilemo::FilePath(m_fontList.GetLBText(selected));
}

void CTextArtDlg::OnConvert() {
  const CWaitCursor wait;
  tilemo::ConvertRequest request;
  request.sourceText = Cp932Text(m_sourceText);
  // A cell with an emoji or a block element would draw as '?': the request refuses it.
  request.foreground = Cp932Text(m_foreground, &request.foregroundWhole);
  request.background = Cp932Text(m_background, &request.backgroundWhole);
  request.fontPath = FontPathFor(GetSelectedFontName());
  // Cleared first, so that a font-file error or memory exhaustion, which leave this handler
  // for the framework's report, leaves the status line empty.
  m_status.SetWindowText(std::wstring());
  tilemo::StringSink art;
  const tilemo::ConversionOutcome outcome = tilemo::RunConversion(request, art);
  if (!outcome.artWritten()) {
    m_status.SetWindowText(Wide(tilemo::StatusMessage(outcome.refusal)));
    return;
  }
  m_output.SetWindowText(Wide(art.text));
}

std::optional<tilemo::FilePath> CTextArtDlg::FontPathFor(const std::optional<tilemo::FilePath>& fontName) const {
  // The entry is opened as the folder prefix followed directly by its name, keeping a name
  // that has no code page 932 form.
  if (!fontName) return std::nullopt;
  return FontFolderPrefix() + *fontName;
}

std::string CTextArtDlg::FontFolderPrefix() const {
  // With a buffer length of 0, LoadStringW hands back a pointer to the resource text itself.
  // A program without the string has no prefix: entries are then opened by their bare names.
  const wchar_t* text = nullptr;
  const int length =
      LoadStringW(GetModuleHandleW(nullptr), IDS_FONT_DIR, reinterpret_cast<wchar_t*>(&text), 0);
  if (length <= 0 || text == nullptr) return std::string();
  return tilemo::WideToUtf8(std::wstring(text, static_cast<std::size_t>(length)));
}

void CTextArtDlg::OnCopy() {
  const CWaitCursor wait;
  m_output.SetSel(0, -1);
  m_output.ScrollCaret();
  m_output.Copy();
}

void CTextArtDlg::OnClear() {
  const CWaitCursor wait;
  m_output.SetWindowText(std::wstring());
}

BOOL CTextArtDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    if (msg->wParam == 'A' && KeyHeld(VK_CONTROL)) {
      // Edit controls of older systems (and Wine's) have no select-all key of their own.
      // Whatever has the focus gets the edit control's messages; a button ignores them.
      if (const HWND focus = GetFocus()) {
        const CEdit focused(focus);
        focused.SetSel(0, -1);
        focused.ScrollCaret();
      }
      return TRUE;
    }
    if (msg->wParam == VK_F1) return TRUE;  // no help, with any modifier
    if (msg->wParam == VK_END && msg->hwnd == m_output.GetSafeHwnd() && KeyHeld(VK_CONTROL) && !KeyHeld(VK_SHIFT)) {
      MoveCaretToEndOfArt();
      return TRUE;
    }
  } else if (msg->message == WM_SYSKEYDOWN && KeyHeld(VK_MENU)) {
    // Handled here, before the dialog manager would move the focus to the mnemonic's button.
    switch (msg->wParam) {
      case 'C': OnCopy(); return TRUE;
      case 'K': OnClear(); return TRUE;
      case 'T': OnConvert(); return TRUE;
      default: break;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}
