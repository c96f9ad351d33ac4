// The PCF reader: the X server's compiled bitmap font, read by its table of contents so that
// only the header, the index entries of the wanted codes and their glyphs are read.
#pragma once

#include <string>

#include "base/memory_budget.h"
#include "files/byte_source.h"
#include "fonts/bitmap_glyphs.h"

namespace tilemo {

/// Reads a PCF header: properties, ascent and descent, glyph count.
FontHeader ReadPcfHeader(SeekableSource& source, const std::string& path, MemoryBudget& budget);

/// Reads a PCF font: the header, then the glyphs of the codes `wanted` names. Reads go in
/// ascending offsets within each step, so a compressed source goes back to its top at most once.
BitmapFont ReadPcf(SeekableSource& source, const std::string& path, const WantedCodes& wanted,
                    MemoryBudget& budget);

}  // namespace tilemo
