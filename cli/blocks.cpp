/*
 * Fills blocks greedily in one pass: a character joins the current block unless that would pass a
 * limit, in which case it starts the next block.
 */
#include "blocks.h"

namespace tilemo::cli {

std::vector<std::size_t> BreakIntoBlocks(std::size_t characterCount, const BlockLimits& limits,
                                         const std::function<std::size_t(std::size_t)>& columnsOf) {
  std::vector<std::size_t> starts{0};
  std::size_t characters = 0;  // in the current block
  std::size_t columns = 0;     // taken by the current block
  for (std::size_t i = 0; i < characterCount; ++i) {
    const std::size_t width = limits.columns > 0 ? columnsOf(i) : 0;
    const bool full = limits.characters > 0 && characters == limits.characters;
    const bool tooWide = limits.columns > 0 && width > 0 && columns + width > limits.columns;
    // Without characters > 0, a first character 90 columns wide under a limit of 80 would push
    // start 0 twice.
    if (characters > 0 && (full || tooWide)) {
      starts.push_back(i);
      characters = 0;
      columns = 0;
    }
    ++characters;
    columns += width;
  }
  return starts;
}

}  // namespace tilemo::cli
