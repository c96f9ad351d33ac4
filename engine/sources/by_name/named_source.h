// Glyphs found by their JIS names: a BDF font whose glyphs are named by the four hexadecimal
// digits of their JIS X 0208 codes, read from the top until the last wanted glyph has ended,
// each bitmap line kept as pixels as it is read, the glyphs' rows joined side by side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "files/byte_source.h"
#include "files/font_file_path.h"
#include "glyphs/glyph_source.h"

namespace tilemo {

/// A font whose glyphs are named by their JIS codes. Its text is code page 932, full-width.
class NamedSource : public GlyphSource {
 public:
  /// The font at path, opened afresh for every line (before anything else is read), as given.
  explicit NamedSource(FilePath path) : path_(std::move(path)) {}

  std::unique_ptr<GlyphLine> Read(std::string_view text, MemoryBudget& budget) override;

 private:
  FilePath path_;
};

/// Cells to cut from each row of a glyph `width` pixels wide: the zero bits that fill a row up
/// to a whole byte, 8*ceil(w/8) - w. Below 8, zero and negative widths included, 8 - w.
long long TrimCells(long long width);

/// A text's glyphs as read from a font by their names.
struct NamedGlyphs {
  std::vector<std::uint32_t> glyphOfCharacter;  ///< numbered in order of first occurrence
  /// One glyph per distinct character: a repeated character is read once, into the glyph of
  /// its first occurrence, and shown at every place. A glyph without rows was not found.
  std::shared_ptr<std::vector<JoinedGlyph>> glyphs;
  bool orderSensitive = false;  ///< see BdfGlyphScanner::orderSensitive
};

/// Reads the glyphs of jisText (after ShiftJisToJis) from a font.
NamedGlyphs ScanNamedGlyphs(ByteSource& font, std::string_view jisText, MemoryBudget& budget);

}  // namespace tilemo
