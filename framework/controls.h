// Thin wrappers over a window handle: they hold the handle, own nothing, and each method sends
// one message (or makes one call), so a wrapper can be copied and dropped freely.
// (windows.h maps names such as SendMessage to their W forms; the members follow suit, so the
// calls of the functions themselves are qualified with ::.)
#pragma once

#include <windows.h>

#include <string>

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
  void SetWindowText(const std::wstring& text) const { ::SetWindowTextW(m_hWnd, text.c_str()); }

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
