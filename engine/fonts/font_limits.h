// Hard limits on what a font may claim, checked in one place by every reader: beyond them the
// font is refused as malformed, whatever its format.
#pragma once

#include <cstdint>
#include <string>

namespace tilemo {

struct BitmapGlyph;

namespace font_limits {
inline constexpr int kMaxGlyphSide = 1024;             ///< pixels of a glyph's width or height
inline constexpr int kMaxMetric = 4096;                ///< size of an ascent, descent, offset or advance
inline constexpr std::uint32_t kMaxGlyphs = 1u << 21;  ///< glyphs in one font
inline constexpr std::uint32_t kMaxProperties = 4096;  ///< properties in one font
}  // namespace font_limits

/// Throws FontFormatError naming path when the font's ascent, descent or pixel size lies
/// beyond kMaxMetric (the values as the file gives them, before they are narrowed).
void CheckFontMetrics(const std::string& path, long long ascent, long long descent, long long pixelSize);

/// Throws FontFormatError naming path and the glyph's code when its bitmap has a negative side
/// or is larger than kMaxGlyphSide a side, or its offsets or advance lie beyond kMaxMetric.
void CheckGlyphLimits(const std::string& path, const BitmapGlyph& glyph, std::uint32_t code);

}  // namespace tilemo
