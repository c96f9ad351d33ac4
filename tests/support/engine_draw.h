// The engine's two ways of drawing, in the shapes the tests, fuzzers, soak and benchmarks call
// them: a JIS text by glyph names from any byte source, and UTF-8 text by encoding from font
// files. Thin: each is the engine's own steps, put together once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "core/art_layout.h"
#include "writers/art_sink.h"
#include "core/conversion.h"
#include "files/byte_source.h"

namespace tilemo::testing {

/// What a render by glyph names came to; the art itself went to the sink.
struct RenderResult {
  bool characterMissing = false;     ///< the first character has no glyph: nothing was written
  std::vector<std::size_t> leftOut;  ///< later characters (0-based) without a glyph, left out of the art
};

/// Renders jisText (after ShiftJisToJis, or any bytes) from a font read through any byte
/// source, as one piece in the two cells: the glyphs scanned into the budget, the sink told the
/// exact size, then every row written ending in lineEnd. Throws what the scan throws.
RenderResult RenderNamedFrom(ByteSource& font, std::string_view jisText, std::string_view foreground,
                             std::string_view background, MemoryBudget& budget, ArtSink& sink,
                             std::string_view lineEnd = "\r\n");

/// Draws UTF-8 text by encoding from the font files at the paths, each opened first (a file
/// that cannot be opened throws FontFileError before anything is read).
ConversionOutcome DrawFromFiles(std::string_view text, const std::vector<std::string>& fontPaths,
                                std::string_view foreground, std::string_view background,
                                const ArtLayout& layout, ArtSink& sink);

/// A layout of one piece, each row ending in lineEnd.
ArtLayout OnePiece(std::string_view lineEnd);

}  // namespace tilemo::testing
