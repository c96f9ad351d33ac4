/*
 * Maps a font's registry and encoding names to a character set, then maps Unicode characters to
 * codes in that set. CharsetOfFont makes the choice and CodeInCharset applies it, by arithmetic or
 * range checks for the small sets and through the JIS conversions for the double-byte ones. An
 * empty optional means an unknown set in the first and a character without a code in the second.
 */
#include "text/font_charset.h"

#include <algorithm>

#include "text/cp932.h"
#include "text/jisx0212.h"

namespace tilemo {

namespace {

std::string Upper(std::string text) {
  // Changes only a-z, whatever the C locale; taking unsigned char keeps bytes above 0x7F from
  // turning negative.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
  return text;
}

// With position 0, rfind can match only at the start and does not scan the rest.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<FontCharset> CharsetOfFont(const std::string& registry, const std::string& encoding) {
  const std::string name = Upper(registry);
  if (name == "ISO10646") return FontCharset::kUnicode;
  // JIS X 0208 and its earlier name; the year does not change the codes of the kana and kanji
  // that the fonts draw.
  if (StartsWith(name, "JISX0208") || StartsWith(name, "JISC6226")) return FontCharset::kJisX0208;
  if (StartsWith(name, "JISX0201")) return FontCharset::kJisX0201;
  if (StartsWith(name, "JISX0212")) return FontCharset::kJisX0212;
  // Here the encoding decides, as other parts of ISO 8859 share the registry name.
  if (name == "ISO8859" && encoding == "1") return FontCharset::kIso8859_1;
  if (name == "ISO646.1991" && Upper(encoding) == "IRV") return FontCharset::kAscii;
  return std::nullopt;
}

std::string CharsetName(const std::string& registry, const std::string& encoding) {
  // If just one name is empty the hyphen stays, as in "JISX0208-".
  if (registry.empty() && encoding.empty()) return "?";
  return registry + "-" + encoding;
}

std::optional<std::uint32_t> CodeInCharset(FontCharset charset, char32_t character) {
  switch (charset) {
    case FontCharset::kUnicode:
      if (character > 0x10FFFF) return std::nullopt;
      return static_cast<std::uint32_t>(character);
    case FontCharset::kJisX0208: {
      const std::int32_t code = UnicodeToJisX0208(character);
      if (code == kNoCode) return std::nullopt;
      return static_cast<std::uint32_t>(code);
    }
    case FontCharset::kJisX0201:
      // The Roman half has ¥ and ‾ where ASCII has the backslash and the tilde.
      if (character == 0xA5) return 0x5C;
      if (character == 0x203E) return 0x7E;
      // The codes 0x5C and 0x7E belong to ¥ and ‾ here, so backslash and tilde get no code.
      if (character < 0x80 && character != 0x5C && character != 0x7E) return static_cast<std::uint32_t>(character);
      if (character >= 0xFF61 && character <= 0xFF9F) return static_cast<std::uint32_t>(character - 0xFF61 + 0xA1);
      return std::nullopt;
    case FontCharset::kJisX0212:
      return UnicodeToJisX0212(character);
    case FontCharset::kIso8859_1:
      if (character > 0xFF) return std::nullopt;
      return static_cast<std::uint32_t>(character);
    case FontCharset::kAscii:
      if (character > 0x7F) return std::nullopt;
      return static_cast<std::uint32_t>(character);
  }
  return std::nullopt;
}

}  // namespace tilemo
