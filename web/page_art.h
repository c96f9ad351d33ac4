// What the page makes of its controls: the art of every line of the text, drawn by the
// glyphs' encodings as tilemo's default mode draws them, and what to tell the user.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "held_font.h"
#include "shapes/art_shape.h"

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
  std::size_t columns = 0;  ///< cells across the art's widest row
  std::size_t rows = 0;     ///< rows of cells, the empty lines between blocks not counted
};

/// The controls a request is drawn by, as the page holds them (UTF-8).
struct PageControls {
  std::string_view text;                   ///< LF, CR LF and CR end lines
  std::string_view foreground;             ///< the ink cell; unused with shades
  std::string_view background;             ///< the blank cell; unused with shades
  std::string_view wrap;                   ///< characters a block, as typed; 0: the whole line
  std::string_view size;                   ///< the outline fonts' pixel size, as typed
  std::optional<std::string_view> shades;  ///< grey art's cells as typed; none: the two cells
  bool widen = false;                      ///< half-width characters drawn from their full-width forms
  ArtShape shape;                          ///< trimmed, packed (in place of the cells) or vertical
};

/// Draws the text with the cells from the fonts, as tilemo -f FONT... --size SIZE with --fg
/// and --bg or --shades (and -w when widened, --trim, --pack and --vertical as shaped; packed,
/// the cells and shades are not drawn with) draws it: each character from the first font that
/// has it. Each line is drawn alone and the arts are separated by an empty line, as tilemo does
/// with standard input; an empty line draws nothing. fonts is empty when none is chosen. A size,
/// block width or shades that tilemo would refuse draws nothing and says why.
/// Throws std::bad_alloc past the memory budget.
PageResult DrawPage(const PageControls& controls, const std::vector<const HeldFont*>& fonts);

}  // namespace tilemo::web
