// A font whose glyphs are found by Unicode code point, whatever its format: the one face the
// source by encoding draws from, a bitmap font mapped through its character set or an outline
// font rendered through its Unicode character map.
#pragma once

#include <string>
#include <vector>

#include "base/memory_budget.h"
#include "files/byte_source.h"
#include "fonts/bitmap_glyphs.h"

namespace tilemo {

/// A font a line may draw from: its bytes, and the name its errors give.
struct FontInput {
  SeekableSource* file;
  std::string path;
};

/// Glyphs by Unicode code point, kept once loaded for the lines after.
class CodedFont {
 public:
  virtual ~CodedFont() = default;
  /// Makes the glyphs of the characters (ascending, without repeats; possibly none) ready for
  /// Find, reading the font's header the first time. What is kept is claimed from the budget.
  /// Throws FontFileError when the font cannot be read, FontFormatError for a font that cannot
  /// be used, std::bad_alloc past the budget.
  virtual void Load(const std::vector<char32_t>& characters, MemoryBudget& budget) = 0;
  /// The glyph of a loaded character; nullptr when the font has none.
  virtual const BitmapGlyph* Find(char32_t character) const = 0;
  /// Makes ready the glyphs that vertical text draws for the characters (loaded already) where
  /// the font has forms of its own for it; a font without them (every bitmap font) has nothing
  /// to do. Throws as Load throws.
  virtual void LoadVertical(const std::vector<char32_t>& characters, MemoryBudget& budget) {
    (void)characters;
    (void)budget;
  }
  /// The font's own vertical form of a character readied by LoadVertical; nullptr when it has
  /// none, and vertical text draws the character's Find glyph.
  virtual const BitmapGlyph* FindVertical(char32_t character) const {
    (void)character;
    return nullptr;
  }
  /// Rows above the baseline (FONT_ASCENT); known after the first Load.
  virtual int ascent() const = 0;
  /// Rows below it (FONT_DESCENT); known after the first Load.
  virtual int descent() const = 0;
};

}  // namespace tilemo
