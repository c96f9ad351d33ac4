/*
 * Sets a line's pieces top to bottom as one block of pixels, a column for each piece. PiecesByLine
 * first splits the pieces by line of text, and VerticalBlock draws one such group. Glyphs,
 * vertical forms and characters are all looked up with the same index, so the three must count
 * characters alike.
 */
#include "core/vertical_block.h"

#include <algorithm>

#include "raster/rasterize.h"
#include "shapes/vertical_rows.h"
#include "text/utf8.h"
#include "text/vertical_forms.h"

namespace tilemo {

std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> characters;
  for (std::size_t pos = 0; pos < utf8.size();) characters.push_back(NextUtf8(utf8, pos));
  return characters;
}

std::vector<std::vector<CharacterRange>> PiecesByLine(const std::vector<CharacterRange>& pieces,
                                                      const std::vector<std::size_t>& starts) {
  std::vector<std::vector<CharacterRange>> groups;
  std::size_t groupLine = 0;
  for (const CharacterRange& piece : pieces) {
    // The number of starts at or before the piece: with starts {0, 5}, pieces at 0, 3 and 5 give
    // 1, 1 and 2, so two groups.
    const std::size_t lineOf =
        static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), piece.first) - starts.begin());
    // The empty test matters for a first piece before any start: its 0 equals the initial
    // groupLine, and back() would have no group.
    if (groups.empty() || lineOf != groupLine) groups.emplace_back();
    groupLine = lineOf;
    groups.back().push_back(piece);
  }
  return groups;
}

std::unique_ptr<PixelRows> VerticalBlock(GlyphLine& line, GlyphLine* forms, const std::vector<char32_t>& characters,
                                         const std::vector<CharacterRange>& pieces, MemoryBudget& budget) {
  std::vector<std::vector<std::unique_ptr<PixelRows>>> columns;
  for (const CharacterRange& piece : pieces) {
    // Added before any glyph is looked up, so a piece without glyphs still keeps its (empty)
    // column.
    columns.emplace_back();
    for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
      if (!line.HasGlyph(i)) continue;  // left out, as across
      const char32_t c = i < characters.size() ? characters[i] : 0;
      // The font's own vertical form, drawn as it is.
      if (forms != nullptr && i < forms->characters() && forms->HasGlyph(i)) {
        columns.back().push_back(Rasterize(forms->Place({i, 1}, budget), budget));
        continue;
      }
      std::unique_ptr<PixelRows> block = Rasterize(line.Place({i, 1}, budget), budget);
      if (TurnsInVerticalText(c)) {
        block = TurnedInPlace(std::move(block));
      } else if (SetsUpperRightInVerticalText(c)) {
        block = MovedToUpperRight(std::move(block));
      }
      columns.back().push_back(std::move(block));
    }
  }
  return std::make_unique<VerticalRows>(std::move(columns));
}

}  // namespace tilemo
