// Reads the wanted glyphs from a BDF font and lays their bitmaps out as text art.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fonts/byte_source.h"
#include "cells/cell_patterns.h"
#include "base/memory_budget.h"
#include "text/shift_jis.h"

namespace tilemo {

/// One character of the text being rendered.
struct GlyphSlot {
  GlyphKey key;            ///< the character's glyph key
  std::string rows;        ///< rendered pixel rows, each ending in CR LF; only a chain's head fills it
  std::size_t next;        ///< next slot, later in the text, with the same key; kNoSlot at the end
  bool done = false;       ///< the glyph for this key has been read to its end
  std::size_t head;        ///< first slot of this slot's chain, whose rows this slot shows
};

/// Marks the end of a chain of slots.
inline constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

/// What a render hands back.
struct RenderResult {
  bool characterMissing = false;    ///< the first character has no bitmap: no art
  std::string art;                  ///< the text art, every line ending in CR LF
  std::vector<std::size_t> leftOut; ///< later characters (0-based) with no bitmap, left out of the art
};

/// Renders jisText (after ShiftJisToJis) from the font at fontPath. Throws FontFileError when the
/// font cannot be opened or read, std::bad_alloc when the art cannot fit in memory.
RenderResult RenderTextArt(const std::string& jisText, const std::string& foreground,
                           const std::string& background, const std::string& fontPath,
                           const CellPatternTable& table);

/// The same render reading the font from any byte source; the budget bounds what it allocates.
RenderResult RenderTextArtFrom(ByteSource& font, const std::string& jisText,
                               const std::string& background, const CellPatternTable& table,
                               MemoryBudget& budget);

}  // namespace tilemo
