// The cells of text art, each with what it shows: for the writers that colour them (ANSI,
// HTML), whatever the cells are: two cells, shades, or packed characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "raster/pixel_rows.h"
#include "shapes/art_shape.h"

namespace tilemo {

/// One cell of text art.
struct ArtCell {
  std::string_view text;  ///< its bytes, valid until the next cell
  bool ink;               ///< it shows ink (any shade above the blank one, any packed dot)
  std::uint8_t level;     ///< the highest level of its pixels
  std::uint32_t drawer;   ///< the character (index as drawn) of its first inked pixel; kNoDrawer for none
};

/// Turns pixel rows into cells.
class CellMaker {
 public:
  /// Two cells: ink from kInkLevel on.
  static CellMaker TwoCells(std::string_view ink, std::string_view blank);
  /// Shades, blank first: level g is shade g × shades / 256.
  static CellMaker Shades(std::vector<std::string> shades);
  /// Packed characters (any packing but kNone).
  static CellMaker Packed(Packing packing);

  /// Rows of text the block is written as.
  std::size_t TextRows(const PixelRows& block) const;
  /// Cells across the block's rows.
  std::size_t CellsAcross(const PixelRows& block) const;
  /// Every cell text this maker writes (for measuring them), blank first.
  std::vector<std::string> AllCellTexts() const;

  /// Calls each(cell) for every cell of every text row and endRow() after each text row.
  template <class Each, class EndRow>
  void ForEachCell(const PixelRows& block, Each&& each, EndRow&& endRow) const;

 private:
  CellMaker() = default;

  Packing packing_ = Packing::kNone;
  std::vector<std::string> cells_;  // blank first; two cells are {blank, ink}
  mutable char braille_[3] = {};
};

/// The pixels across and down that one packed character holds.
std::size_t PackedCharacterWidth(Packing packing);
std::size_t PackedCharacterHeight(Packing packing);
/// The bits of a packed character for the pixel at (row, column) of its cell.
unsigned PackedDot(Packing packing, std::size_t row, std::size_t column);
/// The UTF-8 of a packed character by its dots: a quadrant or half block (a space for none), or
/// the braille pattern U+2800 + dots written into `braille`.
std::string_view PackedCharacter(Packing packing, unsigned dots, char (&braille)[3]);

template <class Each, class EndRow>
void CellMaker::ForEachCell(const PixelRows& block, Each&& each, EndRow&& endRow) const {
  const std::size_t width = block.width();
  const std::size_t across = packing_ == Packing::kNone ? 1 : PackedCharacterWidth(packing_);
  const std::size_t down = packing_ == Packing::kNone ? 1 : PackedCharacterHeight(packing_);
  const std::size_t stretch = width < kRowStretch ? width : kRowStretch;
  std::vector<std::uint8_t> levels(down * stretch);
  std::vector<std::uint32_t> drawers(down * stretch);
  for (std::size_t top = 0; top < block.height(); top += down) {
    const std::size_t rows = block.height() - top < down ? block.height() - top : down;
    for (std::size_t from = 0; from < width; from += kRowStretch) {
      const std::size_t count = width - from < kRowStretch ? width - from : kRowStretch;
      for (std::size_t row = 0; row < rows; ++row) {
        block.Fill(top + row, from, count, &levels[row * stretch], &drawers[row * stretch]);
      }
      for (std::size_t left = 0; left < count; left += across) {
        ArtCell cell{{}, false, 0, kNoDrawer};
        unsigned dots = 0;
        for (std::size_t row = 0; row < rows; ++row) {
          for (std::size_t column = 0; column < across && left + column < count; ++column) {
            const std::size_t at = row * stretch + left + column;
            if (levels[at] > cell.level) cell.level = levels[at];
            if (packing_ != Packing::kNone && levels[at] >= kInkLevel) dots |= PackedDot(packing_, row, column);
            if (cell.drawer == kNoDrawer && drawers[at] != kNoDrawer) cell.drawer = drawers[at];
          }
        }
        if (packing_ != Packing::kNone) {
          cell.ink = dots != 0;
          cell.text = PackedCharacter(packing_, dots, braille_);
        } else {
          const std::size_t shade = cells_.size() == 2 ? (cell.level >= kInkLevel ? 1 : 0)
                                                       : static_cast<std::size_t>(cell.level) * cells_.size() / 256;
          cell.ink = shade > 0;
          cell.text = cells_[shade];
        }
        if (!cell.ink) cell.drawer = kNoDrawer;
        each(cell);
      }
    }
    endRow();
  }
}

}  // namespace tilemo
