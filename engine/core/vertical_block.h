// A line's pieces set top to bottom: the block of vertical art.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "glyphs/glyph_source.h"
#include "raster/pixel_rows.h"

namespace tilemo {

/// The characters of UTF-8 text, for the shapes that depend on them.
std::vector<char32_t> CodePoints(std::string_view utf8);

/// The line's pieces grouped by the line of text they belong to: a forced start (ascending)
/// begins a group.
std::vector<std::vector<CharacterRange>> PiecesByLine(const std::vector<CharacterRange>& pieces,
                                                      const std::vector<std::size_t>& starts);

/// The pieces of one line set top to bottom, a column a piece, each character drawn alone as
/// vertical text sets it (`characters` holds the line's characters): in the font's own vertical
/// form where `forms` (the line as GlyphSource::ReadVerticalForms reads it, or null) has a glyph
/// for it, else turned a quarter clockwise or moved to the upper right where vertical text has
/// them so.
std::unique_ptr<PixelRows> VerticalBlock(GlyphLine& line, GlyphLine* forms, const std::vector<char32_t>& characters,
                                         const std::vector<CharacterRange>& pieces, MemoryBudget& budget);

}  // namespace tilemo
