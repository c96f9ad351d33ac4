// Bitmap fonts read by their glyphs' encodings: BDF, PCF and either of them gzip-compressed,
// recognised by their content. The glyphs keep the font's own metrics.
#pragma once

#include <optional>
#include <string>

#include "base/memory_budget.h"
#include "files/byte_source.h"
#include "fonts/bitmap_glyphs.h"

namespace tilemo {

/// The whole decompressed content of a gzip-compressed font file, so that a font drawn from
/// again and again is inflated once; none when the file is not gzip-compressed. Throws
/// FontFormatError naming path for malformed data, std::bad_alloc past the budget.
std::optional<std::string> InflateWholeFont(SeekableSource& file, const std::string& path, MemoryBudget& budget);

/// Reads a font's header only, at most a few KiB whatever the file's size. Throws
/// FontFormatError naming path when the file is no font of these formats.
FontHeader ReadFontHeader(SeekableSource& file, const std::string& path, MemoryBudget& budget);

/// Reads the header, then the glyphs of the codes `wanted` names, stopping at the last of them
/// where the format allows. Throws FontFormatError naming path for a malformed font, and
/// std::bad_alloc when the glyphs do not fit the budget.
BitmapFont ReadBitmapFont(SeekableSource& file, const std::string& path, const WantedCodes& wanted,
                            MemoryBudget& budget);

}  // namespace tilemo
