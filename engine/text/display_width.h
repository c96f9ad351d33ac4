// How many columns text takes where wide characters take two: for art that must fit a width.
#pragma once

#include <cstddef>
#include <string_view>

namespace tilemo {

/// How a terminal shows East Asian Ambiguous characters (■ □ ○ …): in one column, as outside
/// a CJK locale, or in two, as terminals set up for Japanese commonly draw them.
enum class AmbiguousWidth {
  kNarrow,
  kWide,
};

/// The columns UTF-8 text takes in a fixed-pitch display: each character as TableColumns says
/// (an East Asian Ambiguous one 2 when `ambiguous` is kWide), and a character followed by the
/// emoji presentation selector (U+FE0F) as an emoji, 2 columns. A malformed sequence (as
/// NextUtf8 reads it) counts as the replacement character (U+FFFD) shown for it.
std::size_t DisplayColumns(std::string_view utf8, AmbiguousWidth ambiguous = AmbiguousWidth::kNarrow);

}  // namespace tilemo
