// Substring search over code page 932 text.
#pragma once

#include <cstddef>
#include <string_view>

namespace tilemo {

/// Position of the first occurrence of needle in text that begins on a character boundary
/// (never on the trail byte of a double-byte character), or npos. The search starts at
/// `from`, which must itself be a character boundary.
std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from = 0);

/// True when needle occurs in text at a character boundary.
inline bool ContainsText(std::string_view text, std::string_view needle) {
  return FindText(text, needle) != std::string_view::npos;
}

}  // namespace tilemo
