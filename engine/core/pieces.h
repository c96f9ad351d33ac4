// Where a long line's art breaks into pieces, drawn one below the other.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/art_layout.h"
#include "glyphs/glyph_source.h"

namespace tilemo {

/// The columns each row of a character's art takes, top row first; empty without a glyph.
using RowColumns = std::vector<std::size_t>;

/// The columns of each row of a character's share, its ink drawn in cells `inkColumns` wide
/// and its blank in cells `blankColumns` wide. Among other glyphs a row keeps its pixels, but
/// ink reaching past its own may land in a neighbour's, and a neighbour's in these: so a row
/// counts every pixel of its ink when ink is the wider cell, and only the ink inside its own
/// pixels when blank is. A piece's row is then never wider than its characters' shares
/// together, and exactly as wide where no glyph reaches past its own pixels.
RowColumns ShareColumns(const std::vector<RowShare>& shares, std::size_t inkColumns, std::size_t blankColumns);

/// The first character (0-based) of each piece of a line of `count` characters, the first
/// piece starting at 0. rowColumnsOf(i) gives the columns of each row of character i's art; it
/// is asked only when there is a column limit, and then every row of a piece fits it: a
/// piece's row is as wide as its characters' shares of that row together, and it has as many
/// rows as its first character (a later character's rows beyond those add nothing). A
/// character is never split; one wider than the limit gets a piece of its own, and one that
/// takes no columns (it has no glyph) stays with the character before it. A forced start
/// begins a piece and the counting anew.
std::vector<std::size_t> PieceStarts(std::size_t count, const PieceLimits& limits,
                                     const std::function<RowColumns(std::size_t)>& rowColumnsOf);

/// The pieces of a line of `characters` as PieceStarts breaks it, but a piece too long breaks
/// after a space or between two CJK characters where its characters have one, inside a word
/// only when the word alone is too long; the spaces at a break are in neither piece.
std::vector<CharacterRange> WordPieces(const std::vector<char32_t>& characters, const PieceLimits& limits,
                                       const std::function<RowColumns(std::size_t)>& rowColumnsOf);

}  // namespace tilemo
