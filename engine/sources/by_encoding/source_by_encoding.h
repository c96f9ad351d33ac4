// Glyphs found by their encoding: fonts whose glyphs are found by code point (bitmap fonts
// through their character sets, outline fonts through their Unicode maps), each character from
// the first font that has it, all on one baseline and placed by the fonts' own metrics.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "glyphs/glyph_source.h"
#include "files/byte_source.h"
#include "fonts/coded_font.h"

namespace tilemo {

/// Fonts tried in order for each character of UTF-8 text. The line is as tall as the tallest
/// ascent and descent among them; every piece of it is laid out alone from its own left edge
/// at the line's full height.
///
/// The fonts keep what they have read for the lines after (see EncodedBitmapFont and
/// OutlineFont): each glyph is read once, so many lines cost little more than one.
class SourceByEncoding : public GlyphSource {
 public:
  /// Bitmap fonts (BDF, PCF, either gzip-compressed) from their bytes, which are the caller's
  /// and must outlive the source.
  explicit SourceByEncoding(std::vector<FontInput> fonts);
  /// Any fonts by code point.
  explicit SourceByEncoding(std::vector<std::unique_ptr<CodedFont>> fonts);
  ~SourceByEncoding() override;

  /// Loads every font's glyphs the line needs that were not loaded before; a space that no
  /// font has becomes blank pixels (BlankWidthOf), never left out. Throws
  /// FontFormatError for a font that is malformed or cannot be used, FontFileError when a font
  /// cannot be read, std::bad_alloc past the budget.
  std::unique_ptr<GlyphLine> Read(std::string_view text, MemoryBudget& budget) override;
  /// Each character in the vertical form of the font that draws it (OpenType's alternates for
  /// vertical text), else in its vertical presentation form (U+FE10-FE19, U+FE30-FE4F) from the
  /// first font that has that; no glyph for the others. The line is as tall as Read's.
  std::unique_ptr<GlyphLine> ReadVerticalForms(std::string_view text, MemoryBudget& budget) override;

 private:
  /// Each distinct character of the text, with the glyph found for it (nullptr: none), and
  /// the fonts that drew them.
  struct Found {
    std::vector<char32_t> characters;
    std::map<char32_t, const BitmapGlyph*> glyphOf;
    std::map<char32_t, CodedFont*> fontOf;
    int ascent = 0;  // the line's: the tallest among the fonts
    int descent = 0;
  };
  /// Loads every font's glyphs the characters need that were not loaded before.
  Found Find(std::string_view text, MemoryBudget& budget);

  /// A glyph of no ink `advance` pixels wide, kept for the lines after.
  const BitmapGlyph& Blank(int advance, MemoryBudget& budget);

  std::vector<std::unique_ptr<CodedFont>> fonts_;
  std::map<int, BitmapGlyph> blanks_;  // by advance: the spaces no font has
};

}  // namespace tilemo
