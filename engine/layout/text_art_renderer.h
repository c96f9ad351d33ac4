// Draws a JIS text from a BDF font whose glyphs are named by their JIS codes: the font scan,
// the cells and the layout, with the art written to a sink.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "cells/cell_patterns.h"
#include "fonts/byte_source.h"
#include "fonts/font_file_path.h"
#include "layout/art_format.h"
#include "layout/art_sink.h"

namespace tilemo {

/// What a render came to. The art itself went to the sink.
struct RenderResult {
  bool characterMissing = false;     ///< a first character has no bitmap: nothing was written
  std::vector<std::size_t> leftOut;  ///< other characters (0-based) with no bitmap, left out of the art
};

/// Renders jisText (after ShiftJisToJis) from the font at fontPath into sink. The whole font
/// scan comes first, so nothing is written unless every piece can be drawn. Throws
/// FontFileError when the font cannot be opened or read, std::bad_alloc when memory runs out;
/// what the sink throws passes through.
RenderResult RenderTextArt(const std::string& jisText, const std::string& foreground,
                           const std::string& background, const FilePath& fontPath,
                           const CellPatternTable& table, ArtSink& sink, const ArtFormat& format = {});

/// The same render of one piece, reading the font from any byte source; the budget bounds
/// what the scan allocates (the sink answers for the art).
RenderResult RenderTextArtFrom(ByteSource& font, const std::string& jisText,
                               const std::string& background, const CellPatternTable& table,
                               MemoryBudget& budget, ArtSink& sink,
                               std::string_view lineEnd = "\r\n");

}  // namespace tilemo
