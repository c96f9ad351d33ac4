// The one interface behind which every kind of font hands its glyphs to the conversion: a
// source reads a line's glyphs, and the line lays out the pieces the conversion asks for.
// Layout, cells and the request checks never ask which kind of font it was.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "core/sink_writer.h"
#include "shapes/pixel_block.h"

namespace tilemo {

/// A run of a line's characters: [first, first + count).
struct CharacterRange {
  std::size_t first;
  std::size_t count;
};

/// How the conversion counts the display columns of art.
struct ColumnCount {
  std::size_t ink = 0;    ///< the columns of the ink cell
  std::size_t blank = 0;  ///< the columns of the blank cell
  /// The columns of drawn art text, in the source's encoding.
  std::function<std::size_t(std::string_view)> ofText;
};

/// One piece of a line, laid out: its exact size first, then its rows.
class PieceArt {
 public:
  virtual ~PieceArt() = default;
  /// The exact bytes of the piece's art with each row ending in lineEnd; std::bad_alloc when
  /// that passes what memory can address.
  virtual std::size_t Bytes(std::string_view lineEnd) = 0;
  /// Writes the art, each row followed by lineEnd.
  virtual void Write(std::string_view lineEnd, SinkWriter& out) = 0;
};

/// A line's characters as a source has read them.
class GlyphLine {
 public:
  virtual ~GlyphLine() = default;
  /// How many characters the line has.
  virtual std::size_t characters() const = 0;
  /// Whether character i has a glyph to draw.
  virtual bool HasGlyph(std::size_t i) const = 0;
  /// True when a piece's rows are those of its first character's glyph, so a piece whose first
  /// character has none cannot be drawn; false when a piece is as tall as the line and draws
  /// whenever any of its characters has a glyph.
  virtual bool FirstCharacterDecidesRows() const = 0;
  /// The display columns of each row of character i's art (empty without a glyph), as its
  /// share of a piece's rows: a piece's row is never wider than its characters' shares of it
  /// together, and exactly as wide where no glyph reaches past its own advance.
  virtual std::vector<std::size_t> RowColumns(std::size_t i, const ColumnCount& count) = 0;
  /// The art of each piece, in order: each laid out alone from its own left edge.
  virtual std::vector<std::unique_ptr<PieceArt>> LayOut(const std::vector<CharacterRange>& pieces) = 0;
  /// A piece's pixels as LayOut lays it out, for art that is shaped; none when the line's
  /// glyphs go straight into cells and have no pixels to give.
  virtual std::optional<PixelBlock> Pixels(const CharacterRange& /*piece*/, MemoryBudget& /*budget*/) {
    return std::nullopt;
  }
  /// The cell of each level of Pixels, blank first.
  virtual std::vector<std::string> LevelCells() const { return {}; }
};

/// Where glyphs come from: a font, or several tried in turn.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  /// Reads the glyphs of a line's text drawn with the two cells. The budget bounds what the
  /// reading keeps. Throws FontFileError when a font cannot be opened or read,
  /// FontFormatError for a font that cannot be used, std::bad_alloc past the budget.
  virtual std::unique_ptr<GlyphLine> Read(std::string_view text, std::string_view foreground,
                                          std::string_view background, MemoryBudget& budget) = 0;
};

}  // namespace tilemo
