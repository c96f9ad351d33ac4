// The one interface behind which every kind of font hands its glyphs to the conversion: a
// source reads a line's glyphs, and the line places the pieces the conversion asks for. What
// the pixels become is never a source's business.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "glyphs/placed_glyphs.h"

namespace tilemo {

/// A run of a line's characters: [first, first + count).
struct CharacterRange {
  std::size_t first;
  std::size_t count;
};

/// One row of a character's share of a piece, in pixels, for breaking a line by columns.
struct RowShare {
  std::size_t pixels = 0;     ///< pixels the character adds to the row (its advance)
  std::size_t ink = 0;        ///< inked pixels of its glyph on the row, wherever they land
  std::size_t inkInside = 0;  ///< those of them inside its own pixels
};

/// A line's characters as a source has read them.
class GlyphLine {
 public:
  virtual ~GlyphLine();
  /// How many characters the line has.
  virtual std::size_t characters() const = 0;
  /// Whether character i has a glyph to draw.
  virtual bool HasGlyph(std::size_t i) const = 0;
  /// True when a piece's rows are those of its first character's glyph, so a piece whose first
  /// character has none cannot be drawn; false when a piece is as tall as the line and draws
  /// whenever any of its characters has a glyph.
  virtual bool FirstCharacterDecidesRows() const = 0;
  /// Each row of character i's share of a piece (empty without a glyph).
  virtual std::vector<RowShare> RowShares(std::size_t i) const = 0;
  /// The piece's glyphs placed as drawing it alone from its own left edge places them. What
  /// the placement keeps is claimed from the budget.
  virtual Placement Place(const CharacterRange& piece, MemoryBudget& budget) = 0;
};

/// Where glyphs come from: a font, or several tried in turn.
class GlyphSource {
 public:
  virtual ~GlyphSource();
  /// Reads the glyphs of a line's text. The budget bounds what the reading keeps. Throws
  /// FontFileError when a font cannot be opened or read, FontFormatError for a font that cannot
  /// be used, std::bad_alloc past the budget.
  virtual std::unique_ptr<GlyphLine> Read(std::string_view text, MemoryBudget& budget) = 0;
  /// The line of text as Read reads it, where only the characters the fonts draw in a vertical
  /// form of their own (an alternate glyph for vertical text, or a vertical presentation form)
  /// have glyphs, those forms; nullptr from a source that has no such forms. Throws as Read.
  virtual std::unique_ptr<GlyphLine> ReadVerticalForms(std::string_view text, MemoryBudget& budget);
};

}  // namespace tilemo
