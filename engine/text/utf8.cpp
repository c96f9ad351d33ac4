/*
 * Converts between UTF-8 bytes and code points, one character per call. The decoder reports
 * malformed input as kNoCharacter but still advances, so a loop over the text comes to an end. The
 * encoder writes U+FFFD for that value, as for any other that is not a character's.
 */
#include "text/utf8.h"

namespace tilemo {

char32_t NextUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  std::size_t trailing;
  char32_t value;
  // The allowed range of the first trail byte rules out overlong forms, surrogates and code
  // points beyond U+10FFFF before they are decoded.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // 0xC0 and 0xC1 could only begin overlong forms, so they are refused in the last branch, like
  // stray trail bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kNoCharacter;
  }
  for (std::size_t i = 0; i < trailing; ++i) {
    if (pos >= text.size()) return kNoCharacter;
    const auto byte = static_cast<unsigned char>(text[pos]);
    // The offending byte is not consumed: for E3 41 only E3 is lost, and the next call reads 41 as
    // A.
    if (byte < low || byte > high) return kNoCharacter;
    value = (value << 6) | (byte & 0x3F);
    ++pos;
    // The narrowed range holds for the first trail byte only: in E0 A0 80 (U+0800) the final 80
    // would fail against a low of A0.
    low = 0x80;
    high = 0xBF;
  }
  return value;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace tilemo
