// What a bitmap font's reader gives: the header a font states, its glyphs in BDF terms, and
// the glyphs of the codes asked for. Every format's reader fills these.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tilemo {

/// The formats a font file can have, as its content shows.
enum class FontFormat { kBdf, kPcf };

/// What a font says of itself in its header.
struct FontHeader {
  FontFormat format = FontFormat::kBdf;
  bool compressed = false;      ///< the file is gzip-compressed
  std::string charsetRegistry;  ///< CHARSET_REGISTRY, e.g. "ISO10646" or "JISX0208.1983"
  std::string charsetEncoding;  ///< CHARSET_ENCODING, e.g. "1" or "0"
  int pixelSize = 0;            ///< PIXEL_SIZE, else the bounding box's height; 0 when unknown
  int ascent = 0;               ///< FONT_ASCENT, else from the font's bounding box
  int descent = 0;              ///< FONT_DESCENT, else from the font's bounding box
  std::size_t glyphCount = 0;   ///< glyphs the font declares
};

/// One glyph as the font places it (BDF terms).
struct BitmapGlyph {
  int width = 0;    ///< BBX width: bitmap columns
  int height = 0;   ///< BBX height: bitmap rows
  int xOffset = 0;  ///< BBX x: the bitmap's left edge from the pen position
  int yOffset = 0;  ///< BBX y: the bitmap's bottom edge above the baseline (negative below)
  int advance = 0;  ///< DWIDTH x: how far the pen moves on
  std::vector<std::uint8_t> bitmap;  ///< height rows of (width + 7) / 8 bytes, leftmost pixel in the top bit
  /// A grey glyph's coverage, 0 (blank) to 255 (ink): height rows of width bytes; empty for a
  /// 1-bit glyph, whose bitmap then says it all. A grey glyph's bitmap holds its pixels of
  /// coverage 128 and more.
  std::vector<std::uint8_t> coverage;

  /// Whether the pixel at column `column` of row `row` (0 = top) is inked.
  bool Ink(int row, int column) const {
    const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
    return (bitmap[static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(column) / 8] >>
            (7 - column % 8)) & 1u;
  }
};

/// A glyph found for one of the codes asked for.
struct FoundGlyph {
  std::uint32_t code;   ///< its encoding in the font's character set
  BitmapGlyph glyph;
};

/// The header and the glyphs of the codes asked for, in ascending code order; a code the font
/// does not have is absent.
struct BitmapFont {
  FontHeader header;
  std::vector<FoundGlyph> glyphs;

  /// The glyph for a code, or nullptr.
  const BitmapGlyph* Find(std::uint32_t code) const;
};

/// Given the header, the codes to read, ascending and without repeats.
using WantedCodes = std::function<std::vector<std::uint32_t>(const FontHeader&)>;

/// The glyphs of the wanted codes from a format's reader, which reads its header first and
/// then the glyphs of a sorted list of codes: the header, then in ascending code order.
template <class Reader>
BitmapFont ReadWantedGlyphs(Reader& reader, const WantedCodes& wanted) {
  BitmapFont font;
  font.header = reader.ReadHeader();
  const std::vector<std::uint32_t> codes = wanted(font.header);
  if (!codes.empty()) reader.ReadGlyphs(codes, font.glyphs);
  std::sort(font.glyphs.begin(), font.glyphs.end(),
            [](const FoundGlyph& a, const FoundGlyph& b) { return a.code < b.code; });
  return font;
}

}  // namespace tilemo
