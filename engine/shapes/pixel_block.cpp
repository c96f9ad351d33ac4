/*
 * Each operation here leaves its input as it is and builds a new block of levels, stored row after
 * row. Result storage comes from Blank, which checks the size and claims it from the budget before
 * allocating, so the others take their size first and then copy pixels in. Trimming copies the
 * inked rectangle row by row, turning goes pixel by pixel, and vertical setting makes one pass to
 * measure the columns and a second to place their blocks.
 */
#include "shapes/pixel_block.h"

#include <algorithm>
#include <limits>
#include <new>

namespace tilemo {

PixelBlock PixelBlock::Blank(std::size_t width, std::size_t height, MemoryBudget& budget) {
  // Dividing instead of multiplying keeps the test itself from overflowing; width 0 is let through
  // first because it would be a divisor.
  if (width != 0 && height > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t) / width) {
    throw std::bad_alloc();
  }
  budget.Claim(width * height * sizeof(std::uint32_t));
  PixelBlock block;
  block.width = width;
  block.height = height;
  block.levels.assign(width * height, 0);
  return block;
}

PixelBlock Trimmed(const PixelBlock& block, MemoryBudget& budget) {
  std::size_t top = block.height;
  std::size_t bottom = 0;  // one past the last inked row
  std::size_t left = block.width;
  std::size_t right = 0;   // one past the last inked column
  for (std::size_t row = 0; row < block.height; ++row) {
    for (std::size_t column = 0; column < block.width; ++column) {
      if (block.At(row, column) == 0) continue;
      top = std::min(top, row);
      // Rows are visited in ascending order, so the latest inked row is the lowest and needs no
      // max, unlike right, which can shrink from row to row.
      bottom = row + 1;
      left = std::min(left, column);
      right = std::max(right, column + 1);
    }
  }
  if (bottom == 0) return PixelBlock();
  PixelBlock trimmed = PixelBlock::Blank(right - left, bottom - top, budget);
  for (std::size_t row = 0; row < trimmed.height; ++row) {
    std::copy_n(block.levels.begin() + static_cast<std::ptrdiff_t>((top + row) * block.width + left), trimmed.width,
                trimmed.levels.begin() + static_cast<std::ptrdiff_t>(row * trimmed.width));
  }
  return trimmed;
}

PixelBlock TurnedClockwise(const PixelBlock& block, MemoryBudget& budget) {
  PixelBlock turned = PixelBlock::Blank(block.height, block.width, budget);
  for (std::size_t row = 0; row < block.height; ++row) {
    for (std::size_t column = 0; column < block.width; ++column) {
      turned.At(column, block.height - 1 - row) = block.At(row, column);
    }
  }
  return turned;
}

PixelBlock SetVertically(const std::vector<std::vector<PixelBlock>>& columns, MemoryBudget& budget) {
  std::vector<std::size_t> widths;
  std::size_t width = 0;
  std::size_t height = 0;
  for (const std::vector<PixelBlock>& column : columns) {
    std::size_t widest = 0;
    std::size_t tall = 0;
    for (const PixelBlock& block : column) {
      widest = std::max(widest, block.width);
      tall += block.height;
    }
    widths.push_back(widest);
    // Every column after the first adds one pixel for the gap before it: widths 3 and 5 make 9.
    width += widest + (widths.size() > 1 ? 1 : 0);
    height = std::max(height, tall);
  }
  PixelBlock art = PixelBlock::Blank(width, height, budget);
  // The first column goes on the right: its left edge is the width of those after it.
  std::size_t right = width;
  // With widths 3 and 5 in a total of 9, the first column starts at 6 and the second at 0, leaving
  // column 5 blank.
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const std::size_t left = right - widths[k];
    std::size_t top = 0;
    for (const PixelBlock& block : columns[k]) {
      const std::size_t offset = left + (widths[k] - block.width) / 2;
      for (std::size_t row = 0; row < block.height; ++row) {
        std::copy_n(block.levels.begin() + static_cast<std::ptrdiff_t>(row * block.width), block.width,
                    art.levels.begin() + static_cast<std::ptrdiff_t>((top + row) * width + offset));
      }
      top += block.height;
    }
    right = left > 0 ? left - 1 : 0;  // one blank pixel column between two
  }
  return art;
}

}  // namespace tilemo
