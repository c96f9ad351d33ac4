#include "glyphs/glyph_source.h"

namespace tilemo {

// Defined here so each interface's table of virtual functions has one home.
GlyphLine::~GlyphLine() = default;
GlyphSource::~GlyphSource() = default;

std::unique_ptr<GlyphLine> GlyphSource::ReadVerticalForms(std::string_view, MemoryBudget&) { return nullptr; }

}  // namespace tilemo
