// UTF-8 decoding and encoding, strict about malformed input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tilemo {

/// Stands for "no character": a malformed sequence, or a code without a character.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

/// The character that begins at text[pos], moving pos past it. A malformed sequence (overlong,
/// surrogate, beyond U+10FFFF, cut short) gives kNoCharacter and moves past its longest valid
/// beginning, at least one byte, so the next character is read as itself. pos < text.size().
char32_t NextUtf8(std::string_view text, std::size_t& pos);

/// Appends the UTF-8 form of a code point (U+FFFD for one that is not a character's).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace tilemo
