// The cells of one glyph's rows across its advance, for lines whose glyphs each keep their ink
// inside their own advance: such a line is each row's glyph rows side by side.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fonts/bitmap_glyphs.h"

namespace tilemo {

/// Draws glyph rows as cells, remembering the rows of glyphs it has drawn (up to a bound of
/// memory), so a glyph used again costs one copy per row.
class GlyphCells {
 public:
  /// For a line `ascent` rows above the baseline and `rows` rows tall.
  GlyphCells(int ascent, int rows, std::string_view foreground, std::string_view background);

  /// Whether these cells draw lines of that shape with those cells.
  bool Draws(int ascent, int rows, std::string_view foreground, std::string_view background) const {
    return ascent == ascent_ && rows == rows_ && foreground == foreground_ && background == background_;
  }

  std::string_view foreground() const { return foreground_; }
  std::string_view background() const { return background_; }

  /// True when the glyph's ink lies within its advance and the line's rows.
  bool Contained(const BitmapGlyph& glyph) const;

  /// All rows of a glyph, drawn once.
  struct Drawn {
    std::string cells;                  ///< every row, top to bottom
    std::vector<std::size_t> rowStart;  ///< rows + 1 offsets into cells

    /// Row `row` of the glyph's cells.
    std::string_view Row(int row) const {
      return std::string_view(cells).substr(rowStart[row], rowStart[row + 1] - rowStart[row]);
    }
  };

  /// The glyph's rows, drawn now if they were not yet; nullptr once the memory they may take
  /// is spent (AppendRow then draws the row each time). Look a glyph up once, not per row.
  const Drawn* Remember(const BitmapGlyph& glyph);

  /// Appends art row `row` of a contained glyph, `advance` cells; drawn is what Remember gave.
  void AppendRow(const BitmapGlyph& glyph, const Drawn* drawn, int row, std::string& out) const {
    if (drawn == nullptr) {
      Draw(glyph, row, out);
    } else {
      out.append(drawn->cells, drawn->rowStart[row], drawn->rowStart[row + 1] - drawn->rowStart[row]);
    }
  }

  /// The bytes of all the glyph's rows together.
  std::size_t Bytes(const BitmapGlyph& glyph);

 private:
  void Draw(const BitmapGlyph& glyph, int row, std::string& out) const;
  void AppendBackground(std::size_t cells, std::string& out) const;
  // The 8 cells of a bitmap byte.
  const std::string& ByteCells(std::uint8_t byte) const;

  int ascent_;
  int rows_;
  std::string foreground_;  // copies: the cells may outlive the request that gave them
  std::string background_;
  mutable std::vector<std::string> byteCells_;  // the 8 cells of each bitmap byte, once drawn
  std::string backgroundRun_;           // background cells, a run at a time
  std::unordered_map<const BitmapGlyph*, Drawn> drawn_;
  std::unordered_map<const BitmapGlyph*, std::size_t> bytes_;
  std::size_t drawnBytes_ = 0;          // held in drawn_
};

}  // namespace tilemo
