/*
 * Finds a code's glyph by binary search, relying on the ascending order ReadWantedGlyphs sorts
 * into.
 */
#include "fonts/bitmap_glyphs.h"

namespace tilemo {

const BitmapGlyph* BitmapFont::Find(std::uint32_t code) const {
  const auto at = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                   [](const FoundGlyph& glyph, std::uint32_t value) { return glyph.code < value; });
  // An absent code lands on the next higher one, or end().
  return at != glyphs.end() && at->code == code ? &at->glyph : nullptr;
}

}  // namespace tilemo
