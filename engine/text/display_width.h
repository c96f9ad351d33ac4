// How many columns text takes where wide characters take two: for art that must fit a width.
#pragma once

#include <cstddef>
#include <string_view>

namespace tilemo {

/// The columns UTF-8 text takes in a fixed-pitch display: each character as TableColumns says,
/// and a character followed by the emoji presentation selector (U+FE0F) as an emoji, 2 columns.
/// A malformed sequence (as NextUtf8 reads it) counts 1, the replacement character shown for it.
std::size_t DisplayColumns(std::string_view utf8);

}  // namespace tilemo
