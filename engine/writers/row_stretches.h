// Walks a block's rows a stretch of columns at a time, for the writers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/pixel_rows.h"

namespace tilemo {

/// Calls each(levels, count) for every stretch of every row, rows in order, and endRow() after
/// each row.
template <class Each, class EndRow>
void ForEachStretch(const PixelRows& block, Each&& each, EndRow&& endRow) {
  const std::size_t width = block.width();
  std::vector<std::uint8_t> levels(std::min(width, kRowStretch));
  for (std::size_t row = 0; row < block.height(); ++row) {
    for (std::size_t from = 0; from < width; from += kRowStretch) {
      const std::size_t count = std::min(kRowStretch, width - from);
      block.Fill(row, from, count, levels.data(), nullptr);
      each(levels.data(), count);
    }
    endRow();
  }
}

}  // namespace tilemo
