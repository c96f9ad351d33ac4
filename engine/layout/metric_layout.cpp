/*
 * Turns a line of placed glyphs into foreground and background cells: counted, written out, or
 * kept as pixels. Counting and writing a whole line have two paths. When AllContained holds, art
 * rows are glued together from glyph rows held by GlyphCells; otherwise InkFinder marks the inked
 * columns a stretch at a time and each column becomes one cell. MetricLineBytes and
 * WriteMetricLine pick the path by the same test, so a change to one path's output needs the same
 * change in its count. AppendMetricRow and MetricLinePixels work from the marks alone.
 */
#include "layout/metric_layout.h"

#include <algorithm>
#include <limits>
#include <new>

#include "cells/glyph_cells.h"
#include "core/sink_writer.h"
#include "layout/glyph_reach.h"

namespace tilemo {

namespace {

// Columns worked out at a time, so a row of any width costs a bounded piece of memory.
constexpr std::int64_t kChunkColumns = 4096;

// The inked columns of the line's rows.
class InkFinder {
 public:
  explicit InkFinder(const MetricLine& line) : reach_(line) {}

  // Marks in ink[0, end - start) the inked columns of art row `row` from column start on.
  void Row(int row, std::int64_t start, std::int64_t end, std::vector<unsigned char>& ink) const {
    // Only the first end - start entries are reset. Those beyond may hold marks of an earlier,
    // longer stretch, so callers read no further than that length.
    std::fill(ink.begin(), ink.begin() + (end - start), 0);
    reach_.Each(row, start, end,
                [&](const BitmapGlyph& glyph, int glyphRow, std::int64_t left, std::int64_t from, std::int64_t to) {
                  for (std::int64_t column = from; column < to; ++column) {
                    // The same column counts from `left` in the glyph and from `start` in ink:
                    // with left 4090 and start 4096, column 4096 is the glyph's column 6 and sets
                    // ink[0]. Marks are set and not cleared here, so a blank pixel of one glyph
                    // can't erase another's ink.
                    if (glyph.Ink(glyphRow, static_cast<int>(column - left))) ink[column - start] = 1;
                  }
                });
  }

 private:
  GlyphReach reach_;
};

// Whether every glyph of the line keeps its ink inside its own advance: then each row is the
// glyphs' rows side by side, each glyph's drawn once and copied after that.
bool AllContained(const MetricLine& line, const GlyphCells& cells) {
  // A line without glyphs passes too, and then comes out as bare line ends.
  return std::all_of(line.glyphs.begin(), line.glyphs.end(),
                     [&cells](const PlacedGlyph& placed) { return cells.Contained(*placed.glyph); });
}

std::size_t Checked(std::uint64_t total) {
  // Matters where size_t is narrower than 64 bits: the cast would otherwise cut the total down to
  // a small, wrong size.
  if (total > std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  return static_cast<std::size_t>(total);
}

}  // namespace

void AppendMetricRow(const MetricLine& line, int row, std::string_view foreground, std::string_view background,
                     std::string& out) {
  const std::int64_t width = std::max<std::int64_t>(0, line.pen);
  const InkFinder finder(line);
  std::vector<unsigned char> ink(static_cast<std::size_t>(std::min(width, kChunkColumns)) + 1);
  // A width of 5000 takes two stretches, 0 to 4096 and 4096 to 5000; in the second, ink[0] stands
  // for column 4096 and 904 entries count.
  for (std::int64_t start = 0; start < width; start += kChunkColumns) {
    const std::int64_t end = std::min(width, start + kChunkColumns);
    finder.Row(row, start, end, ink);
    for (std::int64_t i = 0; i < end - start; ++i) out += ink[static_cast<std::size_t>(i)] ? foreground : background;
  }
}

std::size_t MetricLineBytes(const MetricLine& line, GlyphCells& cells, std::string_view lineEnd) {
  const int rows = std::max(0, line.ascent + line.descent);
  // Line ends are counted up front because both paths below need them; a negative height counts as
  // no rows.
  std::uint64_t total = static_cast<std::uint64_t>(rows) * lineEnd.size();
  if (AllContained(line, cells)) {
    const BitmapGlyph* previous = nullptr;
    std::size_t previousBytes = 0;
    for (const PlacedGlyph& placed : line.glyphs) {
      // A run of the same glyph asks for its size once. Glyphs are compared by address, so a glyph
      // that returns after a different one is asked for again.
      if (placed.glyph != previous) {
        previous = placed.glyph;
        previousBytes = cells.Bytes(*placed.glyph);
      }
      total += previousBytes;
    }
    return Checked(total);
  }
  // Glyphs that overlap or reach outside their advance: the size from the number of inked cells.
  const std::int64_t width = std::max<std::int64_t>(0, line.pen);
  const InkFinder finder(line);
  std::vector<unsigned char> ink(static_cast<std::size_t>(std::min(width, kChunkColumns)) + 1);
  std::uint64_t inked = 0;
  for (int row = 0; row < rows; ++row) {
    for (std::int64_t start = 0; start < width; start += kChunkColumns) {
      const std::int64_t end = std::min(width, start + kChunkColumns);
      finder.Row(row, start, end, ink);
      // Counts entries equal to exactly 1, the value InkFinder stores; another mark value would
      // make the size come out wrong.
      inked += static_cast<std::uint64_t>(std::count(ink.begin(), ink.begin() + (end - start), 1));
    }
  }
  const std::uint64_t cellCount = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(width);
  // Every cell is either inked or not, so two products give the size: 2 rows of 5 columns with 4
  // inked, a 3-byte foreground, a 1-byte background and 2-byte line ends make 4 + 4 * 3 + 6 * 1 =
  // 22.
  return Checked(total + inked * cells.foreground().size() + (cellCount - inked) * cells.background().size());
}

void WriteMetricLine(const MetricLine& line, GlyphCells& cells, std::string_view lineEnd, SinkWriter& out) {
  const int rows = std::max(0, line.ascent + line.descent);
  if (AllContained(line, cells)) {
    // Each placement's drawn rows, looked up once rather than once a row.
    std::vector<const GlyphCells::Drawn*> drawn;
    drawn.reserve(line.glyphs.size());
    const BitmapGlyph* previous = nullptr;
    for (const PlacedGlyph& placed : line.glyphs) {
      if (placed.glyph != previous) {
        previous = placed.glyph;
        // The pointer is held until the last row is written, so what Remember returns has to stay
        // valid through the later Remember calls of this loop.
        drawn.push_back(cells.Remember(*placed.glyph));
      } else {
        // There is an entry to repeat here: `previous` starts as null and AllContained has already
        // dereferenced each glyph pointer, so the first placement takes the other branch. Pushing
        // one entry per placement keeps drawn[i] in step with line.glyphs[i].
        drawn.push_back(drawn.back());
      }
    }
    std::string scratch;  // a row of a glyph whose rows are not remembered
    for (int row = 0; row < rows; ++row) {
      for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
        if (drawn[i] != nullptr) {
          out.Append(drawn[i]->Row(row));
        } else {
          // AppendRow adds to the string, so without the clear the rows of earlier glyphs would be
          // written again.
          scratch.clear();
          cells.AppendRow(*line.glyphs[i].glyph, nullptr, row, scratch);
          out.Append(scratch);
        }
      }
      out.Append(lineEnd);
    }
    return;
  }
  const std::string_view foreground = cells.foreground();
  const std::string_view background = cells.background();
  const std::int64_t width = std::max<std::int64_t>(0, line.pen);
  const InkFinder finder(line);
  std::vector<unsigned char> ink(static_cast<std::size_t>(std::min(width, kChunkColumns)) + 1);
  for (int row = 0; row < rows; ++row) {
    for (std::int64_t start = 0; start < width; start += kChunkColumns) {
      const std::int64_t end = std::min(width, start + kChunkColumns);
      finder.Row(row, start, end, ink);
      for (std::int64_t i = 0; i < end - start; ++i) out.Append(ink[static_cast<std::size_t>(i)] ? foreground : background);
    }
    out.Append(lineEnd);
  }
}

PixelBlock MetricLinePixels(const MetricLine& line, MemoryBudget& budget) {
  const std::size_t rows = static_cast<std::size_t>(std::max(0, line.ascent + line.descent));
  const std::int64_t width = std::max<std::int64_t>(0, line.pen);
  if (static_cast<std::uint64_t>(width) > std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  // The block is claimed at full size before any row is worked out, so a budget that refuses it
  // stops the work here.
  PixelBlock block = PixelBlock::Blank(static_cast<std::size_t>(width), rows, budget);
  const InkFinder finder(line);
  std::vector<unsigned char> ink(static_cast<std::size_t>(std::min(width, kChunkColumns)) + 1);
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::int64_t start = 0; start < width; start += kChunkColumns) {
      const std::int64_t end = std::min(width, start + kChunkColumns);
      finder.Row(static_cast<int>(row), start, end, ink);
      for (std::int64_t i = 0; i < end - start; ++i) {
        // The mark itself is stored as the pixel's level, which is why marks have to be 0 or 1.
        block.At(row, static_cast<std::size_t>(start + i)) = ink[static_cast<std::size_t>(i)];
      }
    }
  }
  return block;
}

void WriteMetricLine(const MetricLine& line, std::string_view foreground, std::string_view background,
                     std::string_view lineEnd, ArtSink& sink) {
  GlyphCells cells(line.ascent, std::max(0, line.ascent + line.descent), foreground, background);
  // The size is worked out before Expect is called, so a line too big to address throws before the
  // sink hears of it. The same `cells` then serves the writing, which can reuse glyphs drawn while
  // counting.
  sink.Expect(MetricLineBytes(line, cells, lineEnd));
  SinkWriter out(sink);
  WriteMetricLine(line, cells, lineEnd, out);
  out.Flush();
}

}  // namespace tilemo
