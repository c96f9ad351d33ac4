/*
 * Converts whole strings between UTF-8 and UTF-16, with code points as the middle step. Neither
 * direction stops at malformed input: U+FFFD takes its place and the rest is still converted. Only
 * the two-argument Utf8ToWide tells the caller that this happened.
 */
#include "text/utf8_wide.h"

#include "text/utf8.h"

namespace tilemo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf16(std::wstring& wide, char32_t c) {
  if (c < 0x10000) {
    wide += static_cast<wchar_t>(c);
  } else {
    // The remaining 20 bits are split ten and ten: U+1F600 leaves 0xF600, which gives 0xD83D and
    // 0xDE00.
    c -= 0x10000;
    wide += static_cast<wchar_t>(0xD800 + (c >> 10));
    wide += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

bool Utf8ToWide(const std::string& utf8, std::wstring& wide) {
  wide.clear();
  // No sequence yields more UTF-16 units than it has bytes, so this is enough.
  wide.reserve(utf8.size());
  bool wellFormed = true;
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t c = NextUtf8(utf8, pos);
    if (c == kNoCharacter) {
      wellFormed = false;
      c = kReplacement;
    }
    AppendUtf16(wide, c);
  }
  return wellFormed;
}

std::wstring Utf8ToWide(const std::string& utf8) {
  std::wstring wide;
  Utf8ToWide(utf8, wide);
  return wide;
}

std::string WideToUtf8(const std::wstring& wide) {
  std::string utf8;
  utf8.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(wide[i]);
    if (IsHighSurrogate(unit) && i + 1 < wide.size() && IsLowSurrogate(static_cast<char16_t>(wide[i + 1]))) {
      // Advancing i here keeps the loop from reading the low half again as a lone surrogate.
      const char32_t low = static_cast<char16_t>(wide[++i]);
      AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else {
      AppendUtf8(utf8, unit);  // a lone surrogate: AppendUtf8 writes U+FFFD
    }
  }
  return utf8;
}

}  // namespace tilemo
