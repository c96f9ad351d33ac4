#include "glyphs/glyph_source.h"

namespace tilemo {

// Defined here so each interface's table of virtual functions has one home.
GlyphLine::~GlyphLine() = default;
GlyphSource::~GlyphSource() = default;

}  // namespace tilemo
