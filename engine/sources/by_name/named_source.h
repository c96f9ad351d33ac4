// Glyphs found by their JIS names: a BDF font whose glyphs are named by the four hexadecimal
// digits of their JIS X 0208 codes, read from the top until the last wanted glyph has ended,
// each bitmap row drawn as cells as it is read, the glyphs' rows joined side by side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "cells/cell_patterns.h"
#include "core/glyph_source.h"
#include "files/byte_source.h"
#include "files/font_file_path.h"

namespace tilemo {

/// A font whose glyphs are named by their JIS codes. Its text is code page 932, full-width,
/// and its cells code page 932 bytes.
class NamedSource : public GlyphSource {
 public:
  /// The font at path, opened afresh for every line (before anything else is read), as given.
  explicit NamedSource(FilePath path) : path_(std::move(path)) {}

  std::unique_ptr<GlyphLine> Read(std::string_view text, std::string_view foreground,
                                  std::string_view background, MemoryBudget& budget) override;

 private:
  FilePath path_;
};

/// A text's glyphs as read from a font by their names.
struct NamedGlyphs {
  std::vector<std::uint32_t> glyphOfCharacter;  ///< numbered in order of first occurrence
  /// One slot of drawn rows per distinct character, each row ending in CR LF: a repeated
  /// character is read once, into the slot of its first occurrence, and shown at every place.
  std::vector<std::string> rows;
  bool orderSensitive = false;  ///< see BdfGlyphScanner::orderSensitive
};

/// Reads the glyphs of jisText (after ShiftJisToJis) from a font, drawn as the table's cells.
NamedGlyphs ScanNamedGlyphs(ByteSource& font, std::string_view jisText, std::size_t backgroundBytes,
                            const CellPatternTable& table, MemoryBudget& budget);

}  // namespace tilemo
