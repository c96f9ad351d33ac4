// The conversions through the Windows code page functions. Code page 932 is named explicitly,
// never the thread's ANSI code page, so the tool behaves alike on every Windows locale.
#include <windows.h>

#include "text_encoding.h"

namespace tilemo::cli {

namespace {

constexpr UINT kCp932 = 932;

std::wstring ToWide(UINT codePage, const std::string& bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (needed <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), needed);
  return wide;
}

// For code page 932, `usedDefault` tells whether a character had no form; WC_NO_BEST_FIT_CHARS
// keeps look-alikes (a full-width ＼ for ¥, say) from slipping through as real characters.
std::string FromWide(UINT codePage, const wchar_t* wide, int size, BOOL* usedDefault) {
  if (size == 0) return std::string();
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int needed = WideCharToMultiByte(codePage, flags, wide, size, nullptr, 0, nullptr, usedDefault);
  if (needed <= 0) return std::string();
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(codePage, flags, wide, size, bytes.data(), needed, nullptr, usedDefault);
  return bytes;
}

}  // namespace

std::string Utf8ToCp932(const std::string& utf8) {
  const std::wstring wide = ToWide(CP_UTF8, utf8);
  BOOL usedDefault = FALSE;
  std::string whole = FromWide(kCp932, wide.data(), static_cast<int>(wide.size()), &usedDefault);
  if (!usedDefault) return whole;
  // Some character had no form: convert one character (a surrogate pair counts as one) at a
  // time so that each such character, and only it, becomes the stand-in byte.
  std::string result;
  for (std::size_t i = 0; i < wide.size();) {
    const bool pair = i + 1 < wide.size() && IS_HIGH_SURROGATE(wide[i]) && IS_LOW_SURROGATE(wide[i + 1]);
    const int count = pair ? 2 : 1;
    usedDefault = FALSE;
    const std::string one = FromWide(kCp932, wide.data() + i, count, &usedDefault);
    if (usedDefault || one.empty()) {
      result += kNoCp932Form;
    } else {
      result += one;
    }
    i += static_cast<std::size_t>(count);
  }
  return result;
}

std::string Cp932ToUtf8(const std::string& cp932) {
  const std::wstring wide = ToWide(kCp932, cp932);
  return FromWide(CP_UTF8, wide.data(), static_cast<int>(wide.size()), nullptr);
}

}  // namespace tilemo::cli
