// Glyphs placed by their fonts' metrics on one baseline, written out as rows of cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/bitmap_glyphs.h"
#include "core/art_sink.h"
#include "core/sink_writer.h"
#include "cells/glyph_cells.h"
#include "shapes/pixel_block.h"

namespace tilemo {

/// A glyph on a line and the pen position of its origin.
struct PlacedGlyph {
  const BitmapGlyph* glyph;
  std::int64_t pen;
};

/// One line of glyphs laid out by their metrics: bitmap row i of a glyph with BBX w h x y lands
/// on art row ascent − (y + h) + i and its column c on column pen + x + c.
struct MetricLine {
  int ascent = 0;                   ///< rows above the baseline
  int descent = 0;                  ///< rows below it
  std::int64_t pen = 0;             ///< where the next glyph goes; the art's width in the end
  std::vector<PlacedGlyph> glyphs;  ///< in text order

  /// Places a glyph at the pen, which then moves on by the glyph's advance.
  void Add(const BitmapGlyph& glyph) {
    glyphs.push_back({&glyph, pen});
    pen += glyph.advance;
  }
};

/// The exact bytes of the line's art: ascent + descent rows of `pen` cells, each row followed
/// by lineEnd; the cells of glyphs drawn before are kept in `cells` (made for the line's ascent
/// and height, holding the cells to draw with), so lines drawn one after another share them.
/// std::bad_alloc when the size passes what memory can address.
std::size_t MetricLineBytes(const MetricLine& line, GlyphCells& cells, std::string_view lineEnd);

/// Writes the line's art, MetricLineBytes long. Ink of overlapping glyphs adds up; ink outside
/// the rows and columns is dropped.
void WriteMetricLine(const MetricLine& line, GlyphCells& cells, std::string_view lineEnd, SinkWriter& out);

/// One line alone to a sink, which is told the exact size first.
void WriteMetricLine(const MetricLine& line, std::string_view foreground, std::string_view background,
                     std::string_view lineEnd, ArtSink& sink);

/// The line's pixels as WriteMetricLine draws them: ascent + descent rows of `pen` pixels, 1 for
/// ink and 0 for blank. Its memory is claimed from the budget.
PixelBlock MetricLinePixels(const MetricLine& line, MemoryBudget& budget);

/// Appends art row `row` of the line (0 = top) to out: `pen` cells, without a line end.
void AppendMetricRow(const MetricLine& line, int row, std::string_view foreground, std::string_view background,
                     std::string& out);

}  // namespace tilemo
