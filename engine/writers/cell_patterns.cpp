/*
 * Joins four cells into one string for each 4-bit value, so drawing a digit takes one lookup.
 */
#include "writers/cell_patterns.h"

#include <algorithm>

namespace tilemo {

CellPatternTable BuildCellPatterns(const std::string& foreground, const std::string& background) {
  CellPatternTable table;
  for (int v = 0; v < 16; ++v) {
    std::string& entry = table[static_cast<std::size_t>(v)];
    entry.reserve(4 * std::max(foreground.size(), background.size()));
    // Bit 3 goes first: 5 (0101) gives background, foreground, background, foreground.
    for (int bit = 3; bit >= 0; --bit) entry += ((v >> bit) & 1) ? foreground : background;
  }
  return table;
}

}  // namespace tilemo
