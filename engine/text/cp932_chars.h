// Stepping through code page 932 (Shift-JIS) text one character at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace tilemo {

/// True for a byte that starts a double-byte character in code page 932 (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

/// Bytes of the character that starts at `at`: 2 for a lead byte with a byte after it, else 1
/// (a lead byte at the very end stands alone). `at` must be inside the text.
constexpr std::size_t Cp932CharLength(std::string_view text, std::size_t at) {
  return IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

/// Number of characters in a code page 932 text, as Cp932CharLength steps through it.
std::size_t Cp932CharCount(std::string_view text);

/// Byte offset of character `index` (0-based); the text's size when it has fewer characters.
std::size_t Cp932CharOffset(std::string_view text, std::size_t index);

}  // namespace tilemo
