/*
 * Derives a row's ink bits from the levels Fill gives, for blocks without a quicker way.
 */
#include "raster/pixel_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tilemo {

PixelRows::~PixelRows() = default;

void PixelRows::FillInk(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* bits) const {
  std::memset(bits, 0, (count + 7) / 8);
  std::uint8_t levels[256];
  // A fixed buffer serves any count: 300 columns take passes of 256 and 44.
  for (std::size_t done = 0; done < count; done += sizeof levels) {
    const std::size_t part = std::min(sizeof levels, count - done);
    Fill(row, from + done, part, levels, nullptr);
    for (std::size_t i = 0; i < part; ++i) {
      // Column 10 sets 0x20 in bits[1].
      if (levels[i] >= kInkLevel) bits[(done + i) / 8] |= static_cast<std::uint8_t>(0x80u >> ((done + i) % 8));
    }
  }
}

}  // namespace tilemo
