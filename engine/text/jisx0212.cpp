/*
 * Finds a character's JIS X 0212 code by binary search in a table sorted by character.
 */
#include "text/jisx0212.h"

#include <algorithm>

#include "text/jisx0212_table.h"

namespace tilemo {

std::optional<std::uint32_t> UnicodeToJisX0212(char32_t character) {
  // Table entries hold 16-bit characters, so nothing above U+FFFF can match.
  if (character > 0xFFFF) return std::nullopt;
  const jisx0212::Encoding* end = jisx0212::kEncodings + jisx0212::kEncodingCount;
  const jisx0212::Encoding* at = std::lower_bound(
      jisx0212::kEncodings, end, character,
      [](const jisx0212::Encoding& entry, char32_t wanted) { return entry.character < wanted; });
  if (at == end || at->character != character) return std::nullopt;
  return at->code;
}

}  // namespace tilemo
