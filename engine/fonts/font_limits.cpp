/*
 * Refuses fonts whose measurements are out of range by throwing FontFormatError at the first one
 * found, so that size arithmetic done after a check stays small. Values exactly on a limit pass.
 */
#include "fonts/font_limits.h"

#include "files/font_format_error.h"
#include "fonts/bitmap_glyphs.h"

namespace tilemo {

void CheckFontMetrics(const std::string& path, long long ascent, long long descent, long long pixelSize) {
  for (const long long metric : {ascent, descent, pixelSize}) {
    // With both at 4096 or less, a reader can add ascent and descent as ints without overflow;
    // 4097 and -4097 are refused.
    if (metric < -font_limits::kMaxMetric || metric > font_limits::kMaxMetric) {
      throw FontFormatError(path, "the font's ascent, descent or size lies beyond " +
                                      std::to_string(font_limits::kMaxMetric) + " pixels");
    }
  }
}

void CheckGlyphLimits(const std::string& path, const BitmapGlyph& glyph, std::uint32_t code) {
  const int side = font_limits::kMaxGlyphSide;
  const int metric = font_limits::kMaxMetric;
  // Zero passes, since a glyph may be empty.
  if (glyph.width < 0 || glyph.height < 0) {
    throw FontFormatError(path, "the glyph of code " + std::to_string(code) + " has a bitmap of negative width or height");
  }
  // At 1024 by 1024 the bitmap's size still fits an int.
  if (glyph.width > side || glyph.height > side) {
    throw FontFormatError(path, "the glyph of code " + std::to_string(code) + " has a bitmap beyond " +
                                    std::to_string(side) + " pixels");
  }
  for (const int value : {glyph.xOffset, glyph.yOffset, glyph.advance}) {
    if (value < -metric || value > metric) {
      throw FontFormatError(path, "the glyph of code " + std::to_string(code) + " is placed beyond " +
                                      std::to_string(metric) + " pixels");
    }
  }
}

}  // namespace tilemo
