#include "text/shift_jis.h"

namespace tilemo {

namespace {

// Lead bytes of the JIS X 0208 area of code page 932; the user-defined leads 0xF0-0xFC are refused.
bool IsAcceptedLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF);
}

bool IsAcceptedTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

}  // namespace

bool IsFullWidthText(std::string_view text) {
  if (text.empty()) return false;
  // The end of the text plays the part of the terminating NUL; an embedded NUL is never
  // an acceptable byte, so it fails the check wherever it stands.
  for (std::size_t i = 0; i < text.size(); i += 2) {
    if (!IsAcceptedLead(static_cast<unsigned char>(text[i]))) return false;
    if (i + 1 >= text.size() || !IsAcceptedTrail(static_cast<unsigned char>(text[i + 1]))) return false;
  }
  return true;
}

void ShiftJisToJis(std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    unsigned char s1 = static_cast<unsigned char>(text[i]);
    unsigned char s2 = static_cast<unsigned char>(text[i + 1]);
    if (s1 == 0) break;
    unsigned char row;
    unsigned char cell;
    // Byte arithmetic modulo 256, as the mapping table defines it.
    if (s2 < 0x9F) {
      row = static_cast<unsigned char>(s1 < 0xA0 ? 2 * s1 + 0x1F : 2 * s1 - 0x61);
      if (s2 > 0x7F) --s2;
      cell = static_cast<unsigned char>(s2 - 0x1F);
    } else {
      row = static_cast<unsigned char>(s1 < 0xA0 ? 2 * (s1 + 0x10) : 2 * (s1 + 0x50));
      cell = static_cast<unsigned char>(s2 - 0x7E);
    }
    text[i] = static_cast<char>(row);
    text[i + 1] = static_cast<char>(cell);
  }
}

std::vector<GlyphKey> MakeGlyphKeys(std::string_view jisText) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::vector<GlyphKey> keys;
  keys.reserve(jisText.size() / 2);
  ForEachGlyphKeyValue(jisText, [&](unsigned value) {
    keys.push_back({kDigits[value >> 12], kDigits[(value >> 8) & 0xF], kDigits[(value >> 4) & 0xF],
                    kDigits[value & 0xF]});
  });
  return keys;
}

}  // namespace tilemo
