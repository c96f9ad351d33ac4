/*
 * Decodes text from its start to find the first malformed UTF-8 sequence, and rests both the
 * yes-or-no test and the error message on that one scan.
 */
#include "text_faults.h"

#include <algorithm>

#include "text/utf8.h"

namespace tilemo::cli {

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // NextUtf8 moves at forward, so the sequence's start is kept for the result.
    const std::size_t start = at;
    if (NextUtf8(text, at) == kNoCharacter) return start;
  }
  return std::nullopt;
}

bool ReadsAsUtf8(std::string_view text) {
  // Pure ASCII is valid UTF-8 but no sign of it, so it gives false.
  const bool beyondAscii =
      std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return beyondAscii && !FirstInvalidUtf8(text);
}

std::optional<std::string> InvalidUtf8Text(std::string_view text) {
  const std::optional<std::size_t> at = FirstInvalidUtf8(text);
  if (!at) return std::nullopt;
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(text[*at]);
  // Offsets count from 0, the message from 1: 0xFF at offset 2 is byte 3.
  return "the text is not valid UTF-8 (byte " + std::to_string(*at + 1) + " is 0x" + kHex[byte >> 4] +
         kHex[byte & 0x0F] + ")";
}

}  // namespace tilemo::cli
