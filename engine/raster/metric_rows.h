// The pixel rows of glyphs placed on one baseline by their fonts' metrics.
#pragma once

#include <cstdint>
#include <vector>

#include "glyphs/placed_glyphs.h"
#include "raster/pixel_rows.h"

namespace tilemo {

/// Draws a metric placement's rows as they are asked for. Ink of overlapping glyphs adds up (a
/// pixel takes the higher level); ink outside the rows and columns is dropped.
class MetricRows : public PixelRows {
 public:
  explicit MetricRows(MetricPlacement placement);

  std::size_t height() const override;
  std::size_t width() const override;
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override;
  InkBox Ink(std::uint8_t threshold) const override;
  /// Known when every glyph keeps its ink inside its own advance and the rows: then no two
  /// glyphs share a pixel, and the count is their bitmaps' set bits.
  std::optional<std::uint64_t> InkedPixels() const override;

 private:
  struct Entry {
    std::int64_t left;           // the column of the bitmap's left edge
    const PlacedGlyph* placed;
  };
  // The pixel row of a glyph's bitmap row 0.
  std::int64_t TopOf(const BitmapGlyph& glyph) const { return placement_.ascent - (glyph.yOffset + glyph.height); }

  MetricPlacement placement_;
  std::vector<Entry> lefts_;  // the glyphs with pixels, by left edge
  int widest_ = 0;            // the widest bitmap
};

}  // namespace tilemo
