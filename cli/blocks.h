// Where a long line's art is broken into blocks, drawn one below the other.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace tilemo::cli {

/// How large a block may be; 0 is no limit.
struct BlockLimits {
  std::size_t characters = 0;  ///< --wrap: characters per block
  std::size_t columns = 0;     ///< --width: terminal columns per block
};

/// The first character (0-based) of each block of a line of characterCount characters, the
/// first block starting at 0. columnsOf(i) gives the columns that character i's art takes; it
/// is asked only when there is a column limit. A character is never split; one wider than the
/// limit gets a block of its own, and one that takes no columns (it has no glyph) stays with
/// the character before it.
std::vector<std::size_t> BreakIntoBlocks(std::size_t characterCount, const BlockLimits& limits,
                                         const std::function<std::size_t(std::size_t)>& columnsOf);

}  // namespace tilemo::cli
