// The glyphs of a metric line by the column of their bitmap's left edge, for finding those that
// reach a stretch of columns of one art row: shared by the line drawn in two cells and in shades.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "fonts/bitmap_glyphs.h"
#include "layout/metric_layout.h"

namespace tilemo {

/// Finds, for a row and a stretch of columns, the glyph rows that land there.
class GlyphReach {
 public:
  explicit GlyphReach(const MetricLine& line) : line_(line) {
    for (const PlacedGlyph& placed : line.glyphs) {
      if (placed.glyph->width == 0 || placed.glyph->height == 0) continue;
      lefts_.push_back({placed.pen + placed.glyph->xOffset, placed.glyph});
      widest_ = std::max(widest_, placed.glyph->width);
    }
    std::stable_sort(lefts_.begin(), lefts_.end(),
                     [](const Entry& a, const Entry& b) { return a.left < b.left; });
  }

  /// Calls visit(glyph, glyphRow, left, from, to) for each glyph with a row on art row `row`
  /// whose bitmap, its left edge at column `left`, covers columns [from, to) of [start, end).
  template <class Visit>
  void Each(int row, std::int64_t start, std::int64_t end, Visit&& visit) const {
    const auto first = std::lower_bound(lefts_.begin(), lefts_.end(), start - widest_ + 1,
                                        [](const Entry& e, std::int64_t value) { return e.left < value; });
    for (auto at = first; at != lefts_.end() && at->left < end; ++at) {
      const BitmapGlyph& glyph = *at->glyph;
      const int glyphRow = row - (line_.ascent - (glyph.yOffset + glyph.height));
      if (glyphRow < 0 || glyphRow >= glyph.height) continue;
      const std::int64_t from = std::max(start, at->left);
      const std::int64_t to = std::min(end, at->left + glyph.width);
      if (from < to) visit(glyph, glyphRow, at->left, from, to);
    }
  }

 private:
  struct Entry {
    std::int64_t left;
    const BitmapGlyph* glyph;
  };
  const MetricLine& line_;
  std::vector<Entry> lefts_;
  int widest_ = 0;
};

}  // namespace tilemo
