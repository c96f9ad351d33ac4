// Shift-JIS (code page 932) checks, the conversion to JIS X 0208 and the glyph keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tilemo {

/// Four lowercase hexadecimal digits of a JIS X 0208 code, row byte first ("2422" for あ).
using GlyphKey = std::string;

/// True for a byte that starts a double-byte character in code page 932 (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

/// True when the whole text is a non-empty sequence of acceptable double-byte characters.
bool IsFullWidthText(std::string_view text);

/// Rewrites Shift-JIS pairs in place into JIS X 0208 row and cell bytes; the length is kept.
void ShiftJisToJis(std::string& text);

/// The glyph keys of a JIS text, one per character, in text order.
std::vector<GlyphKey> MakeGlyphKeys(std::string_view jisText);

}  // namespace tilemo
