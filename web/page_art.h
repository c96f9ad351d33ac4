// What the page makes of its controls: the art of every line of the text, drawn by the
// glyphs' encodings as tilemo's default mode draws them, and what to tell the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/art_layout.h"
#include "held_font.h"
#include "preview_pixels.h"
#include "shapes/art_shape.h"

namespace tilemo::web {

/// The most art the page takes: far beyond anything a person looks at, and small enough for a
/// browser to lay out and keep while the next one is drawn.
inline constexpr std::size_t kMaxArtBytes = 32u << 20;

/// One request's outcome.
struct PageResult {
  /// UTF-8, LF line ends: what the page copies and saves as text; in another format, the
  /// document's bytes.
  std::string art;
  std::string artCp932;  ///< code page 932, CR LF; empty when a cell has no code page 932 form
  std::string status;    ///< UTF-8, Japanese / English, one line per message
  /// The field the status refuses, by the page's id for it (text, fg, bg, width, size, shades);
  /// empty when the status is about no field.
  std::string invalidField;
  std::string missing;   ///< UTF-8: the characters the font lacks, with where they are
  std::size_t missingCount = 0;  ///< how many characters of the text the font lacks
  std::size_t columns = 0;  ///< cells across the art's widest row
  std::size_t rows = 0;     ///< rows of cells, the empty lines between blocks not counted
  /// The text art's pixels, as the cells show them, for the preview; none for a document.
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint32_t> blocks;  ///< each block's width and height in pixels, in turn
  PixelShape pixelShape;              ///< how a pixel looks in the text art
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
  ArtFormat format = ArtFormat::kText;     ///< text, or a document: html, svg or png
  ArtColors colors;                        ///< the ink and blank of a document
};

/// Draws the text with the cells from the fonts, as tilemo -f FONT... --size SIZE with --fg
/// and --bg or --shades (and -w when widened, --trim, --pack and --vertical as shaped; packed,
/// the cells and shades are not drawn with) draws it: each character from the first font that
/// has it. Each line is drawn alone and the arts are separated by an empty line, as tilemo does
/// with standard input; an empty line draws nothing. fonts is empty when none is chosen. A size,
/// block width or shades that tilemo would refuse draws nothing and says why. In another
/// format the lines are one document, as tilemo --format html|svg|png --ink-color INK
/// --blank-color BLANK writes them; a picture is drawn without the cells and packing, which
/// tilemo does not take with it.
/// Throws std::bad_alloc past the memory budget.
PageResult DrawPage(const PageControls& controls, const std::vector<const HeldFont*>& fonts);

}  // namespace tilemo::web
