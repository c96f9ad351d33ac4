// The character sets of bitmap fonts and the code of a character in each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tilemo {

/// The character sets whose fonts drawing by encoding reads.
enum class FontCharset {
  kUnicode,     ///< ISO10646: the code is the code point
  kJisX0208,    ///< JISX0208.*, JISC6226.*: row byte × 256 + cell byte
  kJisX0201,    ///< JISX0201.*: ASCII with ¥ and ‾, and half-width katakana from 0xA1
  kJisX0212,    ///< JISX0212.*: the supplementary kanji, row byte × 256 + cell byte
  kIso8859_1,   ///< ISO8859-1: Latin-1
  kAscii,       ///< ISO646.1991-IRV: ASCII
};

/// The set a font's CHARSET_REGISTRY and CHARSET_ENCODING name (case-insensitive), or none
/// for a set drawing by encoding does not read.
std::optional<FontCharset> CharsetOfFont(const std::string& registry, const std::string& encoding);

/// A registry and encoding as one name, the way fonts are listed ("JISX0208.1983-0").
std::string CharsetName(const std::string& registry, const std::string& encoding);

/// The code of a character in a font of the set, or none when the set lacks it. A JIS X 0208
/// font is reached by either Unicode convention (～ and 〜 alike).
std::optional<std::uint32_t> CodeInCharset(FontCharset charset, char32_t character);

/// True when the set holds kana, which the default font must have.
constexpr bool CharsetHasKana(FontCharset charset) {
  return charset == FontCharset::kUnicode || charset == FontCharset::kJisX0208 || charset == FontCharset::kJisX0201;
}

/// The character sets read, as a message lists them.
inline constexpr char kCharsetsRead[] = "ISO10646, JISX0208, JISC6226, JISX0201, JISX0212, ISO8859-1, ISO646.1991-IRV";

}  // namespace tilemo
