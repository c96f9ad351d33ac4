// Where the art's pixels go when a front end draws them itself (the page's preview): each
// block's rows, a level and the typed character that drew it for every pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/pixel_rows.h"

namespace tilemo {

/// Receives the pixel rows of every block written, in order, as the text art has them.
class PixelRowSink {
 public:
  virtual ~PixelRowSink() = default;
  /// A block begins: `height` rows of `width` pixels follow.
  virtual void BeginBlock(std::size_t width, std::size_t height) = 0;
  /// The next row: levels (0 blank to 255 full ink) and, for each pixel, the place as typed of
  /// the character that drew it (kNoDrawer where none did). Both hold `width` entries and last
  /// only for the call.
  virtual void Row(const std::uint8_t* levels, const std::uint32_t* drawnBy, std::size_t width) = 0;
};

/// Hands every row of the block to the sink, its drawers turned into typed places by place(i).
template <class Place>
void SendPixelRows(const PixelRows& block, PixelRowSink& sink, Place&& place) {
  const std::size_t width = block.width();
  sink.BeginBlock(width, block.height());
  std::vector<std::uint8_t> levels(width);
  std::vector<std::uint32_t> drawnBy(width);
  for (std::size_t row = 0; row < block.height(); ++row) {
    for (std::size_t from = 0; from < width; from += kRowStretch) {
      const std::size_t count = width - from < kRowStretch ? width - from : kRowStretch;
      block.Fill(row, from, count, levels.data() + from, drawnBy.data() + from);
    }
    for (std::uint32_t& drawer : drawnBy) {
      if (drawer != kNoDrawer) drawer = place(drawer);
    }
    sink.Row(levels.data(), drawnBy.data(), width);
  }
}

}  // namespace tilemo
