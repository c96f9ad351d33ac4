// Joins the drawn rows of glyphs side by side into lines of art and writes them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "writers/sink_writer.h"

namespace tilemo {

/// The glyphs of a text, cut once into the pieces each contributes to the lines of an art.
/// glyphRows[g] holds glyph g's drawn rows, each ending in CR LF (empty for a glyph the font
/// lacks). A row is cut at each CR or LF, since cells may hold either byte.
class RowLayout {
 public:
  explicit RowLayout(const std::vector<std::string>& glyphRows);

  /// How many lines of art glyph g has a share of.
  std::size_t Lines(std::uint32_t glyph) const { return pieces_[glyph].size(); }

  /// Glyph g's share of an art's line `line` (below Lines(g)).
  std::string_view Line(std::uint32_t glyph, std::size_t line) const {
    return std::string_view(rows_[glyph]).substr(pieces_[glyph][line].offset, pieces_[glyph][line].length);
  }

  /// Whether glyph g has anything to show.
  bool HasRows(std::uint32_t glyph) const { return !pieces_[glyph].empty(); }

  /// The exact size of the art of `count` characters (their glyph numbers from `characters`),
  /// each line ending in lineEnd; std::bad_alloc when it passes what memory can address.
  std::size_t ArtSize(const std::uint32_t* characters, std::size_t count, std::string_view lineEnd) const;

  /// Writes that art: one line for each row of the first character's glyph; a later glyph's
  /// rows beyond that count are dropped, below it the character adds nothing to the remaining
  /// lines; a character without rows adds nothing.
  void Write(const std::uint32_t* characters, std::size_t count, std::string_view lineEnd,
             SinkWriter& out) const;

 private:
  struct Piece {
    std::size_t offset;
    std::size_t length;
  };

  const std::vector<std::string>& rows_;
  std::vector<std::vector<Piece>> pieces_;  // each glyph's line pieces
};

}  // namespace tilemo
