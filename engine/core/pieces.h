// Where a long line's art breaks into pieces, drawn one below the other.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/art_layout.h"

namespace tilemo {

/// The first character (0-based) of each piece of a line of `count` characters, the first
/// piece starting at 0. columnsOf(i) gives the columns that character i's art takes; it is
/// asked only when there is a column limit. A character is never split; one wider than the
/// limit gets a piece of its own, and one that takes no columns (it has no glyph) stays with
/// the character before it. A forced start begins a piece and the counting anew.
std::vector<std::size_t> PieceStarts(std::size_t count, const PieceLimits& limits,
                                     const std::function<std::size_t(std::size_t)>& columnsOf);

}  // namespace tilemo
