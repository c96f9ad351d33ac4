// What FreeType itself makes of text, drawn the simplest way, for holding the engine's outline
// fonts to: each glyph loaded straight from FreeType, placed pixel by pixel on a grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tilemo::testing {

/// A glyph as the reference places it: BDF terms, levels 0-255 (a 1-bit glyph's ink is 255).
struct ReferenceGlyph {
  int width = 0;
  int height = 0;
  int xOffset = 0;  ///< the bitmap's left edge from the pen
  int yOffset = 0;  ///< its bottom edge above the baseline
  int advance = 0;
  bool oneBit = true;  ///< from a 1-bit bitmap
  std::vector<int> levels;  ///< height rows of width levels

  /// A glyph from a picture ('#' ink, anything else blank), as a bitmap font gives it.
  static ReferenceGlyph FromPicture(int xOffset, int yOffset, int advance, const std::vector<std::string>& rows);
};

/// A face's ascent and descent at a size, and the glyphs of some characters (none where the
/// character has glyph index 0).
struct ReferenceFont {
  int ascent = 0;
  int descent = 0;
  std::vector<ReferenceGlyph> glyphs;  ///< one per character asked for
  std::vector<bool> has;               ///< whether each character has a glyph
};

/// The bytes of a font file, read once a run and kept: FreeType reads them from memory here, so
/// the reference draws while the engine holds the file open, which on Windows shares it with
/// no one. Call it before the engine opens the file.
const std::string& FontFileBytes(const std::string& path);

/// Loads face `face` of the font file at `size` pixels through FreeType's own calls, each
/// character's glyph with FT_LOAD_RENDER and FT_LOAD_TARGET_MONO (grey: FT_LOAD_TARGET_NORMAL).
ReferenceFont RenderWithFreeType(const std::string& path, long face, int size, bool grey,
                                 const std::u32string& characters);

/// The art of glyphs side by side on one baseline, `cells` (blank first) by level: a 1-bit
/// pixel's ink is the last cell, a grey level g cell g × cells / 256; overlapping pixels take
/// the larger. Rows end in LF.
std::string DrawReference(const std::vector<const ReferenceGlyph*>& glyphs, int ascent, int descent,
                          const std::vector<std::string>& cells);

/// Whether any two of the glyphs put ink on one pixel.
bool InkOverlaps(const std::vector<const ReferenceGlyph*>& glyphs);

/// A collection (.ttc) of the fonts (each a whole TrueType or OpenType file), in order.
std::string MakeCollection(const std::vector<std::string>& fonts);

}  // namespace tilemo::testing
