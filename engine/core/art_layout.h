// How a line's art is laid out: its line ends, and where a long line breaks into pieces.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shapes/art_shape.h"
#include "text/display_width.h"
#include "writers/colors.h"

namespace tilemo {

/// How large a piece of a line may be; 0 is no limit.
struct PieceLimits {
  std::size_t characters = 0;  ///< characters per piece, as drawn (a composed pair is one)
  std::size_t columns = 0;     ///< terminal columns of a piece's first art row
  /// Characters (their places as typed) that always begin a piece, ascending (several lines
  /// drawn as one request, each starting a piece); the first character always begins one.
  std::vector<std::size_t> starts;
  /// How the terminal that columns are counted for shows East Asian Ambiguous cells (■ □).
  AmbiguousWidth ambiguous = AmbiguousWidth::kNarrow;
  /// Break a piece that is too long after a space or between two CJK characters, inside a
  /// word only when the word alone is too long; a space at a break is left out.
  bool breakAtSpaces = false;
};

/// What the art is written as.
enum class ArtFormat {
  kText,  ///< cells, shades or packed characters
  kAnsi,  ///< the same in colour, with SGR escape sequences
  kHtml,  ///< a web page of the cells
  kSvg,   ///< a vector picture of the pixels
  kPng,   ///< a raster picture of the pixels
};

/// Where each block sits across the art.
enum class Align { kLeft, kCenter, kRight };

/// The colours of the art, for every format but text.
struct ArtColors {
  std::vector<Rgb> inks;     ///< each typed character the next in turn; none: the default ink
  bool rainbow = false;      ///< hues around the colour wheel instead, one a character
  std::optional<Rgb> blank;  ///< none: no colour
  bool trueColor = true;     ///< ANSI: 24-bit colour; false: the 256-colour palette
};

/// How the art of a line is written: each piece laid out alone, one below the other.
struct ArtLayout {
  std::string_view lineEnd;         ///< ends every row of art
  std::string_view pieceSeparator;  ///< written between the arts of two pieces
  PieceLimits limits;               ///< where the line breaks into pieces
  /// Trimmed, packed or vertical art; a column limit then counts packed characters, and does
  /// not apply to vertical art.
  ArtShape shape;
  ArtFormat format = ArtFormat::kText;
  ArtColors colors;
  std::string lang = "ja";  ///< the text's language, for a web page
  Align align = Align::kLeft;
  /// The width blocks are aligned in: terminal columns (pixels for pictures); 0: the widest block.
  std::size_t alignWidth = 0;
  int spacing = 0;         ///< pixels added between two characters; below 0 they overlap
  std::size_t scale = 1;   ///< each pixel scale × scale (cells, or picture pixels)
};

}  // namespace tilemo
