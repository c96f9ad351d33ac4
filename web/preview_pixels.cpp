#include "preview_pixels.h"

#include <algorithm>

#include "raster/pixel_rows.h"
#include "text/display_width.h"
#include "writers/cell_maker.h"

namespace tilemo::web {

PixelShape ShapeOfPixels(const std::vector<std::string>& cells, Packing packing) {
  PixelShape shape;
  if (packing != Packing::kNone) {
    // A packed character is one column holding its block of pixels.
    shape.width = 0.5 / static_cast<double>(PackedCharacterWidth(packing));
    shape.height = 1.0 / static_cast<double>(PackedCharacterHeight(packing));
    return shape;
  }
  std::size_t narrowest = 0;
  std::size_t widest = 0;
  for (const std::string& cell : cells) {
    const std::size_t columns = DisplayColumns(cell, AmbiguousWidth::kWide);
    narrowest = narrowest == 0 ? columns : std::min(narrowest, columns);
    widest = std::max(widest, columns);
  }
  // Uneven cells are drawn as wide as the widest, as the page of the art (--format html) sets them.
  shape.width = 0.5 * static_cast<double>(std::max<std::size_t>(widest, 1));
  shape.unevenCells = narrowest != widest;
  return shape;
}

PreviewPixels::PreviewPixels(std::size_t shades) {
  for (std::size_t level = 0; level < 256; ++level) {
    if (shades < 2) {
      valueOf_[level] = level >= kInkLevel ? 255 : 0;
    } else {
      // The shade the text art writes for the level, as its share of the ink.
      const std::size_t shade = level * shades / 256;
      valueOf_[level] = static_cast<std::uint8_t>(shade * 255 / (shades - 1));
    }
  }
}

void PreviewPixels::BeginBlock(std::size_t width, std::size_t height) {
  blocks.push_back(static_cast<std::uint32_t>(width));
  blocks.push_back(static_cast<std::uint32_t>(height));
  pixels.reserve(pixels.size() + width * height);
}

void PreviewPixels::Row(const std::uint8_t* levels, const std::uint32_t*, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) pixels.push_back(valueOf_[levels[i]]);
}

}  // namespace tilemo::web
