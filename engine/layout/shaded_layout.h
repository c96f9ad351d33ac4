// Glyphs placed by their fonts' metrics, as metric_layout places them, drawn in shades: each
// pixel one of several cells by how much of it the glyph covers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/sink_writer.h"
#include "layout/metric_layout.h"
#include "shapes/pixel_block.h"

namespace tilemo {

/// The shade (0: the first cell, blank) of a glyph's pixel drawn with `shades` cells: coverage
/// g of a grey glyph is g × shades / 256; a 1-bit glyph's ink is the last shade, its blank the
/// first.
std::size_t PixelShade(const BitmapGlyph& glyph, int row, int column, std::size_t shades);

/// The exact bytes of the line's art in shades (at least two cells): ascent + descent rows of
/// `pen` cells, each row followed by lineEnd. std::bad_alloc when the size passes what memory
/// can address.
std::size_t ShadedLineBytes(const MetricLine& line, const std::vector<std::string>& shades, std::string_view lineEnd);

/// Writes the line's art, ShadedLineBytes long. Where glyphs overlap a pixel takes the larger
/// shade; ink outside the rows and columns is dropped.
void WriteShadedLine(const MetricLine& line, const std::vector<std::string>& shades, std::string_view lineEnd,
                     SinkWriter& out);

/// The line's pixels as WriteShadedLine draws them with `shades` cells: each pixel its shade.
/// Its memory is claimed from the budget.
PixelBlock ShadedLinePixels(const MetricLine& line, std::size_t shades, MemoryBudget& budget);

}  // namespace tilemo
