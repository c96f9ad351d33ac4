#include "layout/metric_layout.h"

#include <algorithm>
#include <limits>
#include <new>

#include "layout/glyph_cells.h"

namespace tilemo {

namespace {

// Columns worked out at a time, so a row of any width costs a bounded piece of memory.
constexpr std::int64_t kChunkColumns = 4096;
// Bytes handed to the sink at a time, whatever the cells' length.
constexpr std::size_t kPieceBytes = 64 * 1024;

// The line's glyphs by the column of their bitmap's left edge, for finding those that reach
// a stretch of columns.
class InkFinder {
 public:
  explicit InkFinder(const MetricLine& line) : line_(line) {
    for (const PlacedGlyph& placed : line.glyphs) {
      if (placed.glyph->width == 0 || placed.glyph->height == 0) continue;
      lefts_.push_back({placed.pen + placed.glyph->xOffset, placed.glyph});
      widest_ = std::max(widest_, placed.glyph->width);
    }
    std::stable_sort(lefts_.begin(), lefts_.end(),
                     [](const Entry& a, const Entry& b) { return a.left < b.left; });
  }

  // Marks in ink[0, end - start) the inked columns of art row `row` from column start on.
  void Row(int row, std::int64_t start, std::int64_t end, std::vector<unsigned char>& ink) const {
    std::fill(ink.begin(), ink.begin() + (end - start), 0);
    const auto first = std::lower_bound(lefts_.begin(), lefts_.end(), start - widest_ + 1,
                                        [](const Entry& e, std::int64_t value) { return e.left < value; });
    for (auto at = first; at != lefts_.end() && at->left < end; ++at) {
      const EncodedGlyph& glyph = *at->glyph;
      const int glyphRow = row - (line_.ascent - (glyph.yOffset + glyph.height));
      if (glyphRow < 0 || glyphRow >= glyph.height) continue;
      const std::int64_t from = std::max(start, at->left);
      const std::int64_t to = std::min(end, at->left + glyph.width);
      for (std::int64_t column = from; column < to; ++column) {
        if (glyph.Ink(glyphRow, static_cast<int>(column - at->left))) ink[column - start] = 1;
      }
    }
  }

 private:
  struct Entry {
    std::int64_t left;
    const EncodedGlyph* glyph;
  };
  const MetricLine& line_;
  std::vector<Entry> lefts_;
  int widest_ = 0;
};

// Writes a line whose glyphs all keep their ink inside their own advance: each row is the
// glyphs' rows side by side, each glyph's drawn once and copied after that.
void WriteContainedLine(const MetricLine& line, int rows, GlyphCells& cells, std::string_view lineEnd,
                        ArtSink& sink) {
  std::uint64_t total = static_cast<std::uint64_t>(rows) * lineEnd.size();
  // Each placement's drawn rows, looked up once rather than once a row.
  std::vector<const GlyphCells::Drawn*> drawn;
  drawn.reserve(line.glyphs.size());
  const EncodedGlyph* previous = nullptr;
  std::size_t previousBytes = 0;
  for (const PlacedGlyph& placed : line.glyphs) {
    if (placed.glyph != previous) {
      previous = placed.glyph;
      previousBytes = cells.Bytes(*placed.glyph);
      drawn.push_back(cells.Remember(*placed.glyph));
    } else {
      drawn.push_back(drawn.back());
    }
    total += previousBytes;
  }
  if (total > std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  sink.Expect(static_cast<std::size_t>(total));
  std::string piece;
  for (int row = 0; row < rows; ++row) {
    for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
      cells.AppendRow(*line.glyphs[i].glyph, drawn[i], row, piece);
      if (piece.size() >= kPieceBytes) {
        sink.Write(piece);
        piece.clear();
      }
    }
    piece += lineEnd;
  }
  if (!piece.empty()) sink.Write(piece);
}

}  // namespace

void AppendMetricRow(const MetricLine& line, int row, std::string_view foreground, std::string_view background,
                     std::string& out) {
  const std::int64_t width = std::max<std::int64_t>(0, line.pen);
  const InkFinder finder(line);
  std::vector<unsigned char> ink(static_cast<std::size_t>(std::min(width, kChunkColumns)) + 1);
  for (std::int64_t start = 0; start < width; start += kChunkColumns) {
    const std::int64_t end = std::min(width, start + kChunkColumns);
    finder.Row(row, start, end, ink);
    for (std::int64_t i = 0; i < end - start; ++i) out += ink[static_cast<std::size_t>(i)] ? foreground : background;
  }
}

void WriteMetricLine(const MetricLine& line, std::string_view foreground, std::string_view background,
                     std::string_view lineEnd, ArtSink& sink) {
  GlyphCells glyphCells(line.ascent, std::max(0, line.ascent + line.descent), foreground, background);
  WriteMetricLine(line, glyphCells, lineEnd, sink);
}

void WriteMetricLine(const MetricLine& line, GlyphCells& glyphCells, std::string_view lineEnd, ArtSink& sink) {
  const std::string_view foreground = glyphCells.foreground();
  const std::string_view background = glyphCells.background();
  const int rows = std::max(0, line.ascent + line.descent);
  if (std::all_of(line.glyphs.begin(), line.glyphs.end(),
                  [&glyphCells](const PlacedGlyph& placed) { return glyphCells.Contained(*placed.glyph); })) {
    WriteContainedLine(line, rows, glyphCells, lineEnd, sink);
    return;
  }
  // Glyphs that overlap or reach outside their advance: the ink of each cell is worked out.
  const std::int64_t width = std::max<std::int64_t>(0, line.pen);
  const InkFinder finder(line);
  std::vector<unsigned char> ink(static_cast<std::size_t>(std::min(width, kChunkColumns)) + 1);

  // The exact size first, from the number of inked cells.
  std::uint64_t inked = 0;
  for (int row = 0; row < rows; ++row) {
    for (std::int64_t start = 0; start < width; start += kChunkColumns) {
      const std::int64_t end = std::min(width, start + kChunkColumns);
      finder.Row(row, start, end, ink);
      inked += static_cast<std::uint64_t>(std::count(ink.begin(), ink.begin() + (end - start), 1));
    }
  }
  const std::uint64_t cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(width);
  const std::uint64_t total = inked * foreground.size() + (cells - inked) * background.size() +
                              static_cast<std::uint64_t>(rows) * lineEnd.size();
  if (total > std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  sink.Expect(static_cast<std::size_t>(total));

  std::string piece;
  for (int row = 0; row < rows; ++row) {
    for (std::int64_t start = 0; start < width; start += kChunkColumns) {
      const std::int64_t end = std::min(width, start + kChunkColumns);
      finder.Row(row, start, end, ink);
      piece.clear();
      for (std::int64_t i = 0; i < end - start; ++i) {
        piece += ink[static_cast<std::size_t>(i)] ? foreground : background;
        if (piece.size() >= kPieceBytes) {
          sink.Write(piece);
          piece.clear();
        }
      }
      if (end == width) piece += lineEnd;
      if (!piece.empty()) sink.Write(piece);
    }
    if (width == 0) sink.Write(lineEnd);
  }
}

}  // namespace tilemo
