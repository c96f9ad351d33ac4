#include "layout/shaded_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "layout/glyph_reach.h"

namespace tilemo {

namespace {

// Columns worked out at a time, so a row of any width costs a bounded piece of memory.
constexpr std::int64_t kChunkColumns = 4096;

// The shades of the line's rows, a stretch of columns at a time.
class ShadeFinder {
 public:
  ShadeFinder(const MetricLine& line, std::size_t shades) : reach_(line), shades_(shades) {}

  // Fills shade[0, end - start) with the shades of art row `row` from column start on.
  void Row(int row, std::int64_t start, std::int64_t end, std::vector<std::size_t>& shade) const {
    std::fill(shade.begin(), shade.begin() + (end - start), 0);
    reach_.Each(row, start, end,
                [&](const BitmapGlyph& glyph, int glyphRow, std::int64_t left, std::int64_t from, std::int64_t to) {
                  for (std::int64_t column = from; column < to; ++column) {
                    std::size_t& at = shade[static_cast<std::size_t>(column - start)];
                    at = std::max(at, PixelShade(glyph, glyphRow, static_cast<int>(column - left), shades_));
                  }
                });
  }

 private:
  GlyphReach reach_;
  std::size_t shades_;
};

// Calls each(shades of a stretch, its length) for every stretch of every row, rows in order,
// and endRow() after each row.
template <class Each, class EndRow>
void ForEachStretch(const MetricLine& line, std::size_t shades, Each&& each, EndRow&& endRow) {
  const int rows = std::max(0, line.ascent + line.descent);
  const std::int64_t width = std::max<std::int64_t>(0, line.pen);
  const ShadeFinder finder(line, shades);
  std::vector<std::size_t> shade(static_cast<std::size_t>(std::min(width, kChunkColumns)) + 1);
  for (int row = 0; row < rows; ++row) {
    for (std::int64_t start = 0; start < width; start += kChunkColumns) {
      const std::int64_t end = std::min(width, start + kChunkColumns);
      finder.Row(row, start, end, shade);
      each(shade, static_cast<std::size_t>(end - start));
    }
    endRow();
  }
}

}  // namespace

std::size_t PixelShade(const BitmapGlyph& glyph, int row, int column, std::size_t shades) {
  if (glyph.coverage.empty()) return glyph.Ink(row, column) ? shades - 1 : 0;
  const std::size_t coverage =
      glyph.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) + static_cast<std::size_t>(column)];
  return coverage * shades / 256;
}

std::size_t ShadedLineBytes(const MetricLine& line, const std::vector<std::string>& shades, std::string_view lineEnd) {
  std::uint64_t total = 0;
  const std::uint64_t most = std::numeric_limits<std::size_t>::max();
  ForEachStretch(
      line, shades.size(),
      [&](const std::vector<std::size_t>& shade, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) total += shades[shade[i]].size();
        if (total > most) throw std::bad_alloc();
      },
      [&]() {
        total += lineEnd.size();
        if (total > most) throw std::bad_alloc();
      });
  return static_cast<std::size_t>(total);
}

PixelBlock ShadedLinePixels(const MetricLine& line, std::size_t shades, MemoryBudget& budget) {
  const std::int64_t width = std::max<std::int64_t>(0, line.pen);
  if (static_cast<std::uint64_t>(width) > std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  PixelBlock block =
      PixelBlock::Blank(static_cast<std::size_t>(width), static_cast<std::size_t>(std::max(0, line.ascent + line.descent)), budget);
  std::size_t at = 0;  // the next pixel, row by row
  ForEachStretch(
      line, shades,
      [&](const std::vector<std::size_t>& shade, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) block.levels[at++] = static_cast<std::uint32_t>(shade[i]);
      },
      []() {});
  return block;
}

void WriteShadedLine(const MetricLine& line, const std::vector<std::string>& shades, std::string_view lineEnd,
                     SinkWriter& out) {
  ForEachStretch(
      line, shades.size(),
      [&](const std::vector<std::size_t>& shade, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out.Append(shades[shade[i]]);
      },
      [&]() { out.Append(lineEnd); });
}

}  // namespace tilemo
