// How wide text is on a terminal, for art that must fit its window.
#pragma once

#include <cstddef>
#include <string_view>

namespace tilemo {

/// The columns UTF-8 text takes on a terminal: each character as TableColumns says, and a
/// character followed by the emoji presentation selector (U+FE0F) as an emoji, 2 columns. A
/// malformed sequence (as NextUtf8 reads it) counts 1, the replacement character a terminal
/// shows for it.
std::size_t DisplayColumns(std::string_view utf8);

}  // namespace tilemo
