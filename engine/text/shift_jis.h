// Shift-JIS (code page 932) checks, the conversion to JIS X 0208 and the glyph keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tilemo {

/// Four lowercase hexadecimal digits of a JIS X 0208 code, row byte first ("2422" for あ).
using GlyphKey = std::string;

/// True when the whole text is a non-empty sequence of acceptable double-byte characters.
bool IsFullWidthText(std::string_view text);

/// Rewrites Shift-JIS pairs in place into JIS X 0208 row and cell bytes; the length is kept.
void ShiftJisToJis(std::string& text);

/// The glyph keys of a JIS text, one per character, in text order.
std::vector<GlyphKey> MakeGlyphKeys(std::string_view jisText);

/// Calls visit(value) with the 16-bit value of each key MakeGlyphKeys forms, in text order,
/// without making the strings: every byte written in "%x" form, the digits taken four at a time.
template <class Visit>
void ForEachGlyphKeyValue(std::string_view jisText, Visit&& visit) {
  unsigned value = 0;
  int digits = 0;
  auto addDigit = [&](unsigned digit) {
    value = value * 16 + digit;
    if (++digits < 4) return;
    visit(value);
    value = 0;
    digits = 0;
  };
  for (const char c : jisText) {
    const unsigned byte = static_cast<unsigned char>(c);
    if (byte >= 0x10) addDigit(byte >> 4);  // "%x" writes no leading zero
    addDigit(byte & 0x0F);
  }
}

}  // namespace tilemo
