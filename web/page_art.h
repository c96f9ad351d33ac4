// What the page makes of its controls: the art of every line of the text, drawn by the
// glyphs' encodings as tilemo's default mode draws them, and what to tell the user.
#pragma once

#include <cstddef>
#include <string>

#include "held_font.h"

namespace tilemo::web {

/// The most art the page takes: far beyond anything a person looks at, and small enough for a
/// browser to lay out and keep while the next one is drawn.
inline constexpr std::size_t kMaxArtBytes = 32u << 20;

/// One request's outcome.
struct PageResult {
  std::string art;       ///< UTF-8, LF line ends: what the page shows and copies
  std::string artCp932;  ///< code page 932, CR LF; empty when a cell has no code page 932 form
  std::string status;    ///< UTF-8, Japanese / English, one line per message
  std::string missing;   ///< UTF-8: the characters the font lacks, with where they are
};

/// Draws the text (UTF-8; LF, CR LF and CR end lines) with the cells (UTF-8) from the font,
/// `wrap` characters a block (0: the whole line). Each line is drawn alone and the arts are
/// separated by an empty line, as tilemo does with standard input; an empty line draws
/// nothing. font is null when none is chosen. Throws std::bad_alloc past the memory budget.
PageResult DrawPage(const std::string& text, const std::string& foreground,
                    const std::string& background, const HeldFont* font, std::size_t wrap);

}  // namespace tilemo::web
