#include "writers/row_layout.h"

#include <algorithm>
#include <new>

namespace tilemo {

namespace {

std::size_t CheckedAdd(std::size_t a, std::size_t b) {
  if (b > SIZE_MAX - a) throw std::bad_alloc();
  return a + b;
}

}  // namespace

RowLayout::RowLayout(const std::vector<std::string>& glyphRows) : rows_(glyphRows), pieces_(glyphRows.size()) {
  // Each glyph's rows are cut into line pieces exactly as taking and removing them row by row
  // does: the bytes before the first CR or LF, then that many plus two bytes are removed (one
  // byte when there is no CR or LF left, never more than remain).
  for (std::size_t g = 0; g < glyphRows.size(); ++g) {
    const std::string& rows = glyphRows[g];
    std::vector<Piece>& pieces = pieces_[g];
    // The next CR and the next LF are looked for apart and remembered, so each search passes
    // over each byte once.
    std::size_t nextCr = rows.find('\r');
    std::size_t nextLf = rows.find('\n');
    std::size_t cursor = 0;
    while (cursor < rows.size()) {
      if (nextCr < cursor) nextCr = rows.find('\r', cursor);
      if (nextLf < cursor) nextLf = rows.find('\n', cursor);
      const std::size_t p = std::min(nextCr, nextLf);
      if (p == std::string::npos) {
        pieces.push_back({cursor, 0});
        cursor += 1;
      } else {
        pieces.push_back({cursor, p - cursor});
        cursor = std::min(rows.size(), p + 2);
      }
    }
  }
}

std::size_t RowLayout::ArtSize(const std::uint32_t* characters, std::size_t count,
                               std::string_view lineEnd) const {
  if (count == 0) return 0;
  const std::size_t lineCount = pieces_[characters[0]].size();
  if (lineEnd.size() != 0 && lineCount > SIZE_MAX / lineEnd.size()) throw std::bad_alloc();
  std::size_t total = lineCount * lineEnd.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::vector<Piece>& pieces = pieces_[characters[i]];
    const std::size_t shown = std::min(pieces.size(), lineCount);
    for (std::size_t k = 0; k < shown; ++k) total = CheckedAdd(total, pieces[k].length);
  }
  return total;
}

void RowLayout::Write(const std::uint32_t* characters, std::size_t count, std::string_view lineEnd,
                      SinkWriter& out) const {
  if (count == 0) return;
  const std::size_t lineCount = pieces_[characters[0]].size();
  for (std::size_t k = 0; k < lineCount; ++k) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t g = characters[i];
      if (k < pieces_[g].size()) {
        const Piece& piece = pieces_[g][k];
        out.Append(rows_[g].data() + piece.offset, piece.length);
      }
    }
    out.Append(lineEnd);
  }
}

}  // namespace tilemo
