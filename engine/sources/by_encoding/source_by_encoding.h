// Glyphs found by their encoding: bitmap fonts (BDF, PCF, either gzip-compressed) whose glyphs
// carry their codes, each character from the first font that has it, all on one baseline and
// placed by the fonts' own metrics.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/glyph_source.h"
#include "base/memory_budget.h"
#include "files/byte_source.h"

namespace tilemo {

class GlyphCells;

/// A font a line may draw from: its bytes, and the name its errors give.
struct FontInput {
  SeekableSource* file;
  std::string path;
};

/// Fonts tried in order for each character of UTF-8 text. The line is as tall as the tallest
/// ascent and descent among them; every piece of it is laid out alone from its own left edge
/// at the line's full height. The fonts' bytes are the caller's and must outlive the source.
///
/// The source keeps what it has read for the lines after: a gzip-compressed font is inflated
/// once, a font whose file cannot seek (a pipe) is read whole (both claimed from the source's
/// own budget), and each glyph is read once, so many lines cost little more than one. What it
/// keeps is bounded by the fonts themselves.
class SourceByEncoding : public GlyphSource {
 public:
  explicit SourceByEncoding(std::vector<FontInput> fonts);
  ~SourceByEncoding() override;

  /// Reads every font's glyphs the line needs that were not read before. Throws
  /// FontFormatError for a font that is malformed or of a character set not read here,
  /// FontFileError when a font cannot be read, std::bad_alloc past the budget.
  std::unique_ptr<GlyphLine> Read(std::string_view text, std::string_view foreground,
                                  std::string_view background, MemoryBudget& budget) override;

 private:
  struct Font;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::unique_ptr<GlyphCells> cells_;  // the glyphs' rows as cells, for lines drawn alike
  MemoryBudget kept_;                  // the inflated fonts
};

}  // namespace tilemo
