// What a glyph source hands out for a piece of a line: its glyphs placed, never cells or bytes.
// Two placements exist: glyphs on one baseline by their fonts' metrics, and glyphs found by their
// JIS names, whose rows are joined side by side as the font's bitmap lines give them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "fonts/bitmap_glyphs.h"

namespace tilemo {

/// The character index of a pixel no character drew.
inline constexpr std::uint32_t kNoDrawer = UINT32_MAX;

/// A glyph on a line, the pen position of its origin, and the character (its index in the line
/// as drawn) it stands for.
struct PlacedGlyph {
  const BitmapGlyph* glyph;
  std::int64_t pen;
  std::uint32_t character;
};

/// Glyphs on one baseline: bitmap row i of a glyph with BBX w h x y lands on pixel row
/// ascent − (y + h) + i and its column c on column pen + x + c. The block is ascent + descent
/// rows of `pen` pixels; ink outside them is dropped.
struct MetricPlacement {
  int ascent = 0;                   ///< rows above the baseline
  int descent = 0;                  ///< rows below it
  std::int64_t pen = 0;             ///< where the next glyph goes; the block's width in the end
  std::vector<PlacedGlyph> glyphs;  ///< in text order

  /// Places a glyph at the pen, which then moves on by the glyph's advance.
  void Add(const BitmapGlyph& glyph, std::uint32_t character) {
    glyphs.push_back({&glyph, pen, character});
    pen += glyph.advance;
  }
};

/// One bitmap line of a glyph found by name: four pixels for each hexadecimal digit, and the
/// cells cut from its end (the fill bits of its last byte, by the width its block gave).
struct JoinedRow {
  std::vector<std::uint8_t> bits;      ///< leftmost pixel in the top bit
  std::size_t pixels = 0;              ///< pixels before the cut
  std::optional<unsigned long long> cut;  ///< cells to cut; none while the width was unknown

  /// The pixels the row keeps once its cut is taken away.
  std::size_t KeptPixels() const {
    if (!cut) return pixels;
    return *cut >= pixels ? 0 : pixels - static_cast<std::size_t>(*cut);
  }
  /// Whether pixel `column` (below pixels) is inked.
  bool Ink(std::size_t column) const { return (bits[column / 8] >> (7 - column % 8)) & 1u; }
};

/// A glyph found by name: its bitmap lines, top first.
struct JoinedGlyph {
  std::vector<JoinedRow> rows;
};

/// Glyphs whose rows are joined side by side: the block has the rows of its first character's
/// glyph; a later glyph's rows beyond those are dropped, and below its own last row a character
/// adds nothing, so rows may differ in width.
struct JoinedPlacement {
  std::shared_ptr<const std::vector<JoinedGlyph>> glyphs;  ///< by glyph number
  std::vector<std::uint32_t> glyphOf;  ///< each character's glyph number, in order
  std::uint32_t firstCharacter = 0;    ///< the line index of the first character
};

/// A piece of a line as its source places it.
using Placement = std::variant<MetricPlacement, JoinedPlacement>;

}  // namespace tilemo
