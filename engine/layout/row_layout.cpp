#include "layout/row_layout.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "layout/sink_writer.h"

namespace tilemo {

namespace {

// One line's piece of a glyph: where it starts in the glyph's rows and how long it is.
struct Piece {
  std::size_t offset;
  std::size_t length;
};

// Cuts a glyph's rows into line pieces exactly as taking and removing them row by row does: the
// bytes before the first CR or LF, then that many plus two bytes are removed (one byte when
// there is no CR or LF left, never more than remain).
std::vector<Piece> CutIntoPieces(const std::string& rows) {
  std::vector<Piece> pieces;
  // The next CR and the next LF are looked for apart and remembered: cells may hold either
  // byte, so both count, and each search passes over each byte once.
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
  return pieces;
}

std::size_t CheckedAdd(std::size_t a, std::size_t b) {
  if (b > SIZE_MAX - a) throw std::bad_alloc();
  return a + b;
}

std::size_t CheckedMultiply(std::size_t a, std::size_t b) {
  if (a != 0 && b > SIZE_MAX / a) throw std::bad_alloc();
  return a * b;
}

}  // namespace

void WriteTextArt(const std::vector<std::string>& glyphRows,
                  const std::vector<std::uint32_t>& glyphOfCharacter, std::string_view lineEnd,
                  ArtSink& sink) {
  if (glyphOfCharacter.empty()) return;
  std::vector<std::vector<Piece>> pieces(glyphRows.size());
  for (std::size_t g = 0; g < glyphRows.size(); ++g) pieces[g] = CutIntoPieces(glyphRows[g]);
  // The first character decides the number of lines.
  const std::size_t lineCount = pieces[glyphOfCharacter[0]].size();
  // Each glyph's share of the art: its pieces within those lines.
  std::vector<std::size_t> glyphBytes(glyphRows.size(), 0);
  for (std::size_t g = 0; g < glyphRows.size(); ++g) {
    const std::size_t count = std::min(pieces[g].size(), lineCount);
    for (std::size_t k = 0; k < count; ++k) glyphBytes[g] += pieces[g][k].length;
  }
  // The size is known before anything is written, so a sink that keeps the art can claim it
  // at once, and an art too big for memory is refused before the first byte.
  std::size_t total = CheckedMultiply(lineCount, lineEnd.size());
  for (const std::uint32_t g : glyphOfCharacter) total = CheckedAdd(total, glyphBytes[g]);
  sink.Expect(total);
  // Characters without a share are skipped on every line.
  std::vector<std::uint32_t> shown;
  shown.reserve(glyphOfCharacter.size());
  for (const std::uint32_t g : glyphOfCharacter) {
    if (!pieces[g].empty()) shown.push_back(g);
  }
  SinkWriter out(sink);
  for (std::size_t k = 0; k < lineCount; ++k) {
    for (const std::uint32_t g : shown) {
      if (k < pieces[g].size()) {
        const Piece& piece = pieces[g][k];
        out.Append(glyphRows[g].data() + piece.offset, piece.length);
      }
    }
    out.Append(lineEnd);
  }
  out.Flush();
}

}  // namespace tilemo
