// Where a line breaks into pieces, counted in the terminal columns of what will be written.
#pragma once

#include <cstddef>
#include <vector>

#include "core/art_layout.h"
#include "core/conversion.h"
#include "core/pieces.h"
#include "glyphs/glyph_source.h"

namespace tilemo {

/// How a character's rows count in terminal columns once written in the request's cells or
/// shades (or a pixel a column, for packed art).
class ColumnCounter {
 public:
  ColumnCounter(const ArtRequest& request, AmbiguousWidth ambiguous, bool countPixels);
  /// The columns of each row of a character's share.
  RowColumns Of(const std::vector<RowShare>& shares) const;
  /// The columns of the widest cell.
  std::size_t CellColumns() const;

 private:
  std::size_t ink_ = 0;
  std::size_t blank_ = 0;
  std::size_t widestShade_ = 0;
  bool shaded_ = false;
};

/// The pieces to draw, or none when the line cannot be drawn: a piece whose rows are its first
/// character's must have that character, and a piece of which nothing can be drawn is left out.
/// `characters` (the line's) break pieces between words where the limits ask for it.
std::vector<CharacterRange> DrawnPieces(GlyphLine& line, const PieceLimits& limits, const ColumnCounter& columns,
                                        const std::vector<char32_t>& characters);

/// The limits a shaped line breaks by: vertical art is never broken by columns, and packed art
/// counts its characters, each some pixels across (the pieces are measured in pixels).
PieceLimits ShapedLimits(PieceLimits limits, const ArtShape& shape);

}  // namespace tilemo
