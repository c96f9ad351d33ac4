// A block of pixels as levels: 0 blank, higher levels ink (the shade of grey art), and the
// operations that shape it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/memory_budget.h"

namespace tilemo {

/// A block of pixels, rows top to bottom, each row left to right.
struct PixelBlock {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::uint32_t> levels;  ///< width × height; 0 blank

  /// A blank block of the size, its memory claimed from the budget first.
  static PixelBlock Blank(std::size_t width, std::size_t height, MemoryBudget& budget);

  std::uint32_t At(std::size_t row, std::size_t column) const { return levels[row * width + column]; }
  std::uint32_t& At(std::size_t row, std::size_t column) { return levels[row * width + column]; }
};

/// The block without its blank rows above and below and blank columns left and right; a block
/// with no ink at all trims to nothing (no rows, no columns).
PixelBlock Trimmed(const PixelBlock& block, MemoryBudget& budget);

/// The block turned a quarter clockwise: the pixel at row r, column c of a block H rows tall
/// goes to row c, column H − 1 − r.
PixelBlock TurnedClockwise(const PixelBlock& block, MemoryBudget& budget);

/// Whether a character is turned a quarter clockwise in vertical art: the long vowel mark and
/// the wave dashes, which run along the line of writing.
inline bool TurnsInVerticalArt(char32_t c) { return c == U'\u30FC' || c == U'\u301C' || c == U'\uFF5E'; }

/// Places each column's blocks top to bottom, each centred in the column's width (its widest
/// block, floor((W − w) / 2) blank columns on the left of a narrower one), and the columns
/// right to left (the first on the right) with one blank pixel column between two, all as
/// tall as the tallest column, blank below a shorter one.
PixelBlock SetVertically(const std::vector<std::vector<PixelBlock>>& columns, MemoryBudget& budget);

}  // namespace tilemo
