#include "controls.h"

#include <climits>
#include <new>

std::wstring CWnd::GetWindowText() const {
  const int length = GetWindowTextLengthW(m_hWnd);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(m_hWnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void CWnd::SetWindowText(const std::wstring& text) const {
  // Window text lengths are ints; the window must show what it was given, all of it.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
  const BOOL taken = ::SetWindowTextW(m_hWnd, text.c_str());
  // An edit control short of memory answers FALSE (Wine's answers TRUE and keeps less).
  if (!taken || static_cast<std::size_t>(GetWindowTextLengthW(m_hWnd)) != text.size()) {
    throw std::bad_alloc();
  }
}

std::wstring CComboBox::GetLBText(int index) const {
  const int length = GetLBTextLen(index);
  if (length == CB_ERR) return std::wstring();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}
