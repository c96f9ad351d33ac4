// How a line's art is laid out: its line ends, and the pieces a long line is broken into.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace tilemo {

/// How the art is laid out.
struct ArtFormat {
  std::string_view lineEnd = "\r\n";  ///< ends every line of art
  /// Characters per piece: each piece is drawn as its own art, as if rendered alone (on the
  /// named path its own first character decides its lines), the arts one below the other.
  /// 0: the text is one piece.
  std::size_t pieceCharacters = 0;
  std::string_view pieceSeparator = "\r\n";  ///< written between the arts of two pieces
  /// When set, chooses the pieces instead of pieceCharacters, once the glyphs are read: given
  /// the number of characters and each character's share of the first art line (as drawn
  /// alone; empty for a character left out), it returns the first character of each piece, the first being 0.
  std::function<std::vector<std::size_t>(std::size_t, const std::function<std::string_view(std::size_t)>&)>
      choosePieces;
};

}  // namespace tilemo
