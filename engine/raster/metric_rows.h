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
  void FillInk(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* bits) const override;
  InkBox Ink(std::uint8_t threshold) const override;
  /// Known when every glyph keeps its ink inside its own advance and the rows: then no two
  /// glyphs share a pixel, and the count is their bitmaps' set bits.
  std::optional<std::uint64_t> InkedPixels() const override;

 private:
  // A placed glyph with pixels, small: a long line has one for each of its characters.
  struct Entry {
    std::int64_t left;          // the column of the bitmap's left edge
    const BitmapGlyph* glyph;
    const std::uint8_t* bits;   // its bitmap, row 0 first
    std::int32_t top;           // the pixel row of the bitmap's row 0
    std::uint32_t character;
  };
  // The pixel row of a glyph's bitmap row 0.
  std::int64_t TopOf(const BitmapGlyph& glyph) const {
    return static_cast<std::int64_t>(ascent_) - (glyph.yOffset + glyph.height);
  }

  int ascent_;
  std::size_t height_;
  std::size_t width_;
  std::vector<Entry> lefts_;  // the glyphs with pixels, by left edge
  int widest_ = 0;            // the widest bitmap
  // Every glyph keeps its ink inside its own advance and the rows (see InkedPixels).
  bool contained_ = true;
};

}  // namespace tilemo
