// Code page 932 and Unicode both ways, from the engine's own table: the web build has no code
// page support, and the C library's "CP932" turns ¥ into '\' and ‾ into '~'. No best-fit
// look-alikes: a character without a form is reported, never replaced by a similar one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace tilemo {

/// Marks a character that has no code in the set asked for.
inline constexpr std::int32_t kNoCode = -1;

/// The code page 932 code of a character: the byte below 0x100, else lead × 256 + trail; as
/// Windows gives it where several codes decode to one character. kNoCode when it has none.
std::int32_t UnicodeToCp932(char32_t character);

/// The character of a code page 932 code (a byte, or lead × 256 + trail); kNoCharacter when the
/// code is unassigned or cannot be one.
char32_t Cp932ToUnicode(std::uint16_t code);

/// The JIS X 0208 code (row byte × 256 + cell byte, 0x2121-0x7E7E) of a character, reached
/// through either Unicode convention: FULLWIDTH TILDE and WAVE DASH both give 0x2141, as code
/// page 932 and EUC-JP map it. kNoCode outside JIS X 0208, the vendor rows included.
std::int32_t UnicodeToJisX0208(char32_t character);

/// A stretch of UTF-8 text that did not convert.
struct UnconvertedCharacter {
  std::size_t offset;   ///< where it begins in the UTF-8 text
  std::size_t length;   ///< its bytes there
  char32_t character;   ///< the character, or kNoCharacter for a malformed sequence
};

/// UTF-8 text converted to code page 932.
struct Cp932Text {
  std::string bytes;                               ///< the text; each unconverted stretch is the replacement
  std::vector<UnconvertedCharacter> unconverted;   ///< what had no form, in text order
};

/// Converts UTF-8 to code page 932, putting `replacement` where a character has no form or the
/// UTF-8 is malformed, and listing every such place.
Cp932Text Utf8ToCp932(std::string_view utf8, std::string_view replacement);

/// Converts code page 932 to UTF-8. A byte or pair that is no character becomes U+FFFD; a lead
/// byte followed by a byte that cannot be a trail byte becomes U+FFFD alone, and the byte after
/// it is read as itself.
std::string Cp932ToUtf8(std::string_view cp932);

}  // namespace tilemo
