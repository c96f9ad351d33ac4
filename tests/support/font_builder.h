// Small fonts made in memory for tests and fuzzing seeds: a glyph described once, written as
// BDF, as PCF in any of its byte and bit orders, or gzip-compressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tilemo::testing {

/// One glyph: its code, BDF metrics and a picture of its rows ('#' ink, anything else blank).
struct TestGlyph {
  std::uint32_t code;
  int xOffset;   ///< BBX x
  int yOffset;   ///< BBX y
  int advance;   ///< DWIDTH x
  std::vector<std::string> rows;  ///< top row first; all as wide as the first
};

/// A font's header values; a negative ascent or descent leaves the property out.
struct TestFont {
  std::string registry = "ISO10646";
  std::string encoding = "1";
  int ascent = 12;
  int descent = 4;
  std::vector<TestGlyph> glyphs;
};

/// The font as BDF text; `box` adds a FONTBOUNDINGBOX line "w h x y" when not empty.
std::string MakeBdf(const TestFont& font, const std::string& box = "16 16 0 -4");

/// PCF storage choices: byte order, bit order, row padding (1, 2, 4 or 8), scan unit (1, 2, 4).
struct PcfLayout {
  bool msbByteFirst = true;
  bool msbBitFirst = true;
  int rowPad = 4;
  int scanUnit = 1;
  bool compressedMetrics = true;
};

/// The font as a PCF file with the tables properties, metrics, bitmaps and encodings.
std::string MakePcf(const TestFont& font, const PcfLayout& layout = {});

/// The CRC-32 of bytes, as a gzip trailer holds it (and, its low half, a header's FHCRC).
std::uint32_t Crc32(const std::string& bytes);

/// bytes as one gzip member with stored (uncompressed) deflate blocks.
std::string GzipStored(const std::string& bytes);

/// A gzip member whose deflate stream holds `prefix` and then `fill` repeated `count` times
/// as long matches: a few bytes per 258 bytes of output, the shape of a gzip bomb. The
/// trailer's check sum is left zero, so only data cut short of it is meaningful.
std::string GzipRepeated(const std::string& prefix, char fill, std::uint64_t count);

}  // namespace tilemo::testing
