// A block of pixels written out as text: a cell a pixel, or pixels packed into block elements
// or braille patterns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shapes/art_shape.h"
#include "shapes/pixel_block.h"

namespace tilemo {

/// Appends the block's rows to out, each pixel the cell of its level (a level past the last
/// cell takes the last), each row followed by lineEnd. A block without rows writes nothing.
void AppendCellText(const PixelBlock& block, const std::vector<std::string>& cells, std::string_view lineEnd,
                    std::string& out);

/// Appends the block's rows packed (any packing but kNone), each pixel of a level above 0 ink:
/// a character for every 1×2 (half), 2×2 (quad) or 2×4 (braille) pixels, the block made that
/// multiple wide and tall with blank pixels on the right and at the bottom, each row of
/// characters followed by lineEnd. A block without rows writes nothing.
void AppendPackedText(const PixelBlock& block, Packing packing, std::string_view lineEnd, std::string& out);

/// The pixels across and down that one packed character holds.
std::size_t PackedCharacterWidth(Packing packing);
std::size_t PackedCharacterHeight(Packing packing);

}  // namespace tilemo
