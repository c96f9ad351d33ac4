// A line's art shaped for where it goes: its pieces as blocks of pixels, trimmed, packed or set
// top to bottom, then written as text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "core/glyph_source.h"
#include "shapes/art_shape.h"

namespace tilemo {

/// The text of each block of the line's art, shaped as asked, each row ending in lineEnd; a
/// block with no rows (one trimmed to nothing) is left out. Across, each piece is a block. Vertical, the pieces of
/// one line (those between two forced starts, which are ascending) are the columns of one
/// block, each character drawn alone and the long vowel mark and the wave dashes turned
/// (`characters` holds the line's characters). Throws std::invalid_argument for a line whose
/// glyphs give no pixels, std::bad_alloc past the budget.
std::vector<std::string> ShapedBlockTexts(GlyphLine& line, const std::vector<char32_t>& characters,
                                          const std::vector<CharacterRange>& pieces,
                                          const std::vector<std::size_t>& starts, const ArtShape& shape,
                                          std::string_view lineEnd, MemoryBudget& budget);

}  // namespace tilemo
