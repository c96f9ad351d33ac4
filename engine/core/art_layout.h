// How a line's art is laid out: its line ends, and where a long line breaks into pieces.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "shapes/art_shape.h"
#include "text/display_width.h"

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
};

/// How the art of a line is written: each piece laid out alone, one below the other.
struct ArtLayout {
  std::string_view lineEnd;         ///< ends every row of art
  std::string_view pieceSeparator;  ///< written between the arts of two pieces
  PieceLimits limits;               ///< where the line breaks into pieces
  /// Trimmed, packed or vertical art; a column limit then counts packed characters, and does
  /// not apply to vertical art.
  ArtShape shape;
};

}  // namespace tilemo
