// The BDF reader by encoding: glyphs found by their ENCODING line, read in one pass that
// stops at the last wanted glyph.
#pragma once

#include <string>

#include "base/memory_budget.h"
#include "files/byte_source.h"
#include "fonts/bitmap_glyphs.h"

namespace tilemo {

/// Reads a BDF header, up to its CHARS line (or first glyph), from the source's present position.
FontHeader ReadBdfHeader(ByteSource& source, const std::string& path, MemoryBudget& budget);

/// Reads a BDF font from the source's present position: the header, then the glyphs whose
/// ENCODING `wanted` names, stopping once the last of them has ended.
BitmapFont ReadBdfByEncoding(ByteSource& source, const std::string& path, const WantedCodes& wanted,
                              MemoryBudget& budget);

}  // namespace tilemo
