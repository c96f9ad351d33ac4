// Thin wrappers over a window handle: they hold the handle, own nothing, and each method sends
// one message (or makes one call), so a wrapper can be copied and dropped freely.
// (windows.h maps names such as SendMessage to their W forms; the members follow suit, so the
// calls of the functions themselves are qualified with ::.)
#pragma once

#include <windows.h>

#include <string>
#include <utility>

/// Any window: the handle and the operations every control shares.
class CWnd {
 public:
  CWnd() = default;
  explicit CWnd(HWND hwnd) : m_hWnd(hwnd) {}

  HWND GetSafeHwnd() const { return m_hWnd; }
  void Attach(HWND hwnd) { m_hWnd = hwnd; }

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  /// The whole window text (UTF-16).
  std::wstring GetWindowText() const;
  /// Replaces the window text. A text the window cannot take whole (too long for it, or no
  /// memory) raises std::bad_alloc, so a text is never cut short silently.
  void SetWindowText(const std::wstring& text) const;
  /// Draws the window's text in font from now on; the caller keeps the font alive meanwhile.
  void SetFont(HFONT font, bool redraw = true) const {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
  }
  /// The font the window draws its text in; nullptr for the system font.
  HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }

 protected:
  HWND m_hWnd = nullptr;
};

/// An edit control.
class CEdit : public CWnd {
 public:
  using CWnd::CWnd;
  /// Selects from start to end; 0, -1 selects everything.
  void SetSel(int start, int end) const { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
  void ScrollCaret() const { SendMessage(EM_SCROLLCARET); }
  /// Copies the selection to the clipboard as plain text.
  void Copy() const { SendMessage(WM_COPY); }
  /// The most characters a person may type or paste in; 0 for as many as the control can hold.
  /// (Text set by the program is not limited.)
  void SetLimitText(UINT characters) const { SendMessage(EM_SETLIMITTEXT, characters); }
  /// The number of lines; an empty line after a final line break counts.
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
  /// The character index at which a line starts, or -1 past the last line.
  int LineIndex(int line) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line))); }
  /// The length, without its line break, of the line holding character index.
  int LineLength(int index) const { return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(index))); }
};

/// A combo box.
class CComboBox : public CWnd {
 public:
  using CWnd::CWnd;
  /// Adds the files matching pattern with the given DDL_ attributes; returns the last index or CB_ERR.
  int Dir(UINT attributes, const std::wstring& pattern) const {
    return static_cast<int>(SendMessage(CB_DIR, attributes, reinterpret_cast<LPARAM>(pattern.c_str())));
  }
  /// The selected list entry, or CB_ERR (-1) when none is selected.
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  /// The number of list entries.
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  /// The least width of the dropped-down list in pixels (never narrower than the box).
  void SetDroppedWidth(int width) const { SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width)); }
  /// The length of a list entry in characters, or CB_ERR.
  int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, index)); }
  /// The text of a list entry; empty when the index is out of range.
  std::wstring GetLBText(int index) const;
};

/// A static control (a label or a status line).
class CStatic : public CWnd {
 public:
  using CWnd::CWnd;
};

/// A GDI font that the object owns and deletes. Windows that draw with it must be given
/// another font, or be gone, before the object is.
class CFont {
 public:
  CFont() = default;
  explicit CFont(const LOGFONTW& description) : font_(::CreateFontIndirectW(&description)) {}
  ~CFont() {
    if (font_ != nullptr) ::DeleteObject(font_);
  }
  CFont(CFont&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}
  CFont& operator=(CFont&& other) noexcept {
    std::swap(font_, other.font_);
    return *this;
  }

  HFONT GetSafeHandle() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

/// The hourglass while the object lives: for a command that keeps the window busy, as the
/// class library's CWaitCursor. No message is handled meanwhile, so nothing sets the cursor
/// back before the destructor does.
class CWaitCursor {
 public:
  CWaitCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
  ~CWaitCursor() { ::SetCursor(previous_); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  HCURSOR previous_;
};
