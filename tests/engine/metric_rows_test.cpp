#include "raster/metric_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "writers/cell_writer.h"

namespace tilemo {
namespace {

BitmapGlyph Glyph(std::vector<std::string> rows, int x, int y, int advance) {
  BitmapGlyph glyph;
  glyph.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  glyph.height = static_cast<int>(rows.size());
  glyph.xOffset = x;
  glyph.yOffset = y;
  glyph.advance = advance;
  const std::size_t rowBytes = static_cast<std::size_t>(glyph.width + 7) / 8;
  glyph.bitmap.assign(rowBytes * rows.size(), 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == '#') glyph.bitmap[r * rowBytes + c / 8] |= static_cast<std::uint8_t>(0x80 >> (c % 8));
    }
  }
  return glyph;
}

// Records the pieces and the size announced, and stops a writer that goes past that size
// (a miscounted row could otherwise run on until memory is gone).
struct RecordingSink : ArtSink {
  void Expect(std::size_t total) override { expected = total; }
  void Write(std::string_view bytes) override {
    if (bytes.size() > expected - std::min(expected, text.size())) throw std::length_error("more art than was told");
    text.append(bytes);
  }
  std::size_t expected = 0;
  std::string text;
};

// The line drawn in two cells, the sink told the size first.
void WriteMetricLine(const MetricPlacement& line, std::string_view ink, std::string_view blank,
                     std::string_view lineEnd, ArtSink& sink) {
  const MetricRows rows(line);
  CellWriter writer(ink, blank);
  sink.Expect(writer.Bytes(rows, lineEnd));
  SinkWriter out(sink);
  writer.Write(rows, lineEnd, out);
  out.Flush();
}

std::string Lay(const std::vector<BitmapGlyph>& glyphs, int ascent, int descent) {
  MetricPlacement line;
  line.ascent = ascent;
  line.descent = descent;
  for (const BitmapGlyph& glyph : glyphs) line.Add(glyph, 0);
  RecordingSink sink;
  WriteMetricLine(line, "#", ".", "\n", sink);
  EXPECT_EQ(sink.expected, sink.text.size()) << "the size told first is the size written";
  return sink.text;
}

struct LayoutCase {
  const char* what;
  std::vector<BitmapGlyph> glyphs;
  int ascent;
  int descent;
  std::string art;
};

TEST(WriteMetricLine, PlacesEachGlyphByItsMetrics) {
  const BitmapGlyph box = Glyph({"##", "##"}, 0, 0, 3);
  const LayoutCase cases[] = {
      {"on the baseline, advance past the bitmap", {box}, 3, 1, "...\n##.\n##.\n...\n"},
      {"x and y offsets", {Glyph({"##", "##"}, 1, 1, 4)}, 3, 1, ".##.\n.##.\n....\n....\n"},
      {"a descender below the baseline", {box, Glyph({"#", "#", "#"}, 0, -1, 2)}, 2, 1,
       "##.#.\n##.#.\n...#.\n"},
      {"negative x reaches back into the neighbour", {box, Glyph({"###"}, -2, 1, 2)}, 2, 0,
       "####.\n##...\n"},
      {"overlapping ink adds up", {Glyph({"#.#", "..."}, 0, 0, 1), Glyph({"#..", ".#."}, 0, 0, 3)}, 2, 0,
       "###.\n..#.\n"},
      {"ink left of the first column is dropped", {Glyph({"###"}, -1, 0, 2)}, 1, 0, "##\n"},
      {"ink right of the final pen is dropped", {Glyph({"####"}, 0, 0, 2)}, 1, 0, "##\n"},
      {"a glyph taller than the line loses its outer rows", {Glyph({"#.", ".#", "#.", ".#"}, 0, -1, 2)}, 2, 0,
       ".#\n#.\n"},
      {"a glyph with no bitmap still advances", {Glyph({}, 0, 0, 2), box}, 2, 0, "..##.\n..##.\n"},
      {"zero-width advance: a mark on the previous glyph", {box, Glyph({"#"}, -2, 2, 0)}, 3, 0,
       ".#.\n##.\n##.\n"},
      {"no rows", {box}, 0, 0, ""},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(Lay(c.glyphs, c.ascent, c.descent), c.art) << c.what;
}

TEST(WriteMetricLine, CellsOfAnyLengthAndTheCallersLineEnd) {
  MetricPlacement line;
  line.ascent = 1;
  const BitmapGlyph glyph = Glyph({"#."}, 0, 0, 2);
  line.Add(glyph, 0);
  RecordingSink sink;
  WriteMetricLine(line, "■", "□", "\r\n", sink);
  EXPECT_EQ(sink.text, "■□\r\n");
  EXPECT_EQ(sink.expected, sink.text.size());
}

// The art worked out cell by cell, the plain way, to hold the quick paths to.
std::string PlainArt(const MetricPlacement& line, const std::string& fg, const std::string& bg) {
  std::string art;
  for (int row = 0; row < line.ascent + line.descent; ++row) {
    for (std::int64_t column = 0; column < line.pen; ++column) {
      bool ink = false;
      for (const PlacedGlyph& placed : line.glyphs) {
        const BitmapGlyph& g = *placed.glyph;
        const int r = row - (line.ascent - (g.yOffset + g.height));
        const std::int64_t c = column - placed.pen - g.xOffset;
        if (r >= 0 && r < g.height && c >= 0 && c < g.width && g.Ink(r, static_cast<int>(c))) ink = true;
      }
      art += ink ? fg : bg;
    }
    art += "\n";
  }
  return art;
}

TEST(WriteMetricLine, RowsWiderThanOnePieceAreWholeAcrossTheSeams) {
  // Glyphs reaching one column into the next are drawn column by column, a piece of columns
  // at a time: 1500 of them, 3 columns apart, straddle the seams between those pieces.
  const BitmapGlyph glyph = Glyph({"#..#", ".#.#", "##.."}, 0, 0, 3);
  MetricPlacement line;
  line.ascent = 3;
  for (int i = 0; i < 1500; ++i) line.Add(glyph, 0);
  RecordingSink sink;
  WriteMetricLine(line, "#", ".", "\n", sink);
  // Each glyph's last column lands on the first of the next: the first glyph's rows, then the rest's.
  std::string expected;
  for (const auto& [first, rest] : {std::pair{"#..", "#.."}, {".#.", "##."}, {"##.", "##."}}) {
    expected += first;
    for (int i = 1; i < 1500; ++i) expected += rest;
    expected += "\n";
  }
  EXPECT_EQ(sink.text == expected, true);
  EXPECT_EQ(sink.text == PlainArt(line, "#", "."), true);
  EXPECT_EQ(sink.expected, sink.text.size());
}

TEST(WriteMetricLine, GlyphsReachingPastTheirAdvanceDrawAsCellByCell) {
  // Glyphs that start right of the pen and run past their advance (most of cu12's Latin
  // letters), reach back left of it, or stand above the line: no quick path may take them.
  const LayoutCase cases[] = {
      {"starts right of the pen, ends past the advance", {Glyph({"###", "#.#"}, 1, 0, 3), Glyph({"##"}, 0, 0, 2)}, 2, 0,
       ".###.\n.#.##\n"},
      {"as wide as its advance, moved right by one", {Glyph({"##"}, 1, 0, 2), Glyph({"#."}, 0, 0, 2)}, 1, 0, ".##.\n"},
      {"reaches into the glyph before it", {Glyph({"#."}, 0, 0, 2), Glyph({"##"}, -1, 0, 2)}, 1, 0, "###.\n"},
      {"above the line's ascent", {Glyph({"#", "#"}, 0, 1, 1), Glyph({"#"}, 0, 0, 1)}, 2, 0, "#.\n.#\n"},
  };
  for (const LayoutCase& c : cases) {
    MetricPlacement line;
    line.ascent = c.ascent;
    line.descent = c.descent;
    for (const BitmapGlyph& glyph : c.glyphs) line.Add(glyph, 0);
    EXPECT_EQ(PlainArt(line, "#", "."), c.art) << c.what;
    EXPECT_EQ(Lay(c.glyphs, c.ascent, c.descent), c.art) << c.what;
  }
}

TEST(WriteMetricLine, GlyphsInsideTheirAdvanceDrawAsCellByCellWhateverTheCells) {
  // Glyphs that keep their ink within their advance and the line (offsets, widths that are
  // not whole bytes, blank glyphs), repeated in random order; with cells so long that the
  // glyphs drawn once no longer all fit in what is remembered, and with short ones.
  std::mt19937 random(7);
  std::vector<BitmapGlyph> glyphs;
  for (int i = 0; i < 12; ++i) {
    const int width = i == 0 ? 0 : 1 + static_cast<int>(random() % 19);
    const int height = i == 0 ? 0 : 1 + static_cast<int>(random() % 6);
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (std::string& row : rows) {
      for (char& cell : row) cell = random() % 2 ? '#' : '.';
    }
    const int x = static_cast<int>(random() % 3);
    const int y = -static_cast<int>(random() % 3);
    glyphs.push_back(Glyph(rows, x, y, x + width + static_cast<int>(random() % 3)));
  }
  MetricPlacement line;
  line.ascent = 6;
  line.descent = 2;
  for (int i = 0; i < 24; ++i) line.Add(glyphs[random() % glyphs.size()], 0);
  for (const auto& [fg, bg] : {std::pair<std::string, std::string>{"#", "."}, {"■■", "□"},
                               {std::string(20000, 'x'), std::string(15000, 'y')}}) {
    RecordingSink sink;
    WriteMetricLine(line, fg, bg, "\n", sink);
    EXPECT_EQ(sink.text == PlainArt(line, fg, bg), true) << "cells of " << fg.size() << " bytes";
    EXPECT_EQ(sink.expected, sink.text.size());
  }
}

TEST(MetricRows, InkBoxAndCountFromTheGlyphsAgreeWithTheDrawnRows) {
  // Trimming and sizing ask the glyphs, not the drawn pixels: glyphs inside and outside their
  // advance, above and below the line, reaching left of the first column and right of the last.
  std::mt19937 random(11);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<BitmapGlyph> glyphs;
    for (int i = 0; i < 4; ++i) {
      const int width = static_cast<int>(random() % 11);
      const int height = static_cast<int>(random() % 5);
      std::vector<std::string> rows(height, std::string(width, '.'));
      for (std::string& row : rows) {
        for (char& cell : row) cell = random() % 3 == 0 ? '#' : '.';
      }
      const bool inside = trial % 2 == 0;
      const int x = inside ? static_cast<int>(random() % 2) : static_cast<int>(random() % 5) - 2;
      const int y = inside ? -static_cast<int>(random() % 2) : static_cast<int>(random() % 5) - 3;
      glyphs.push_back(Glyph(rows, x, y, inside ? x + width + static_cast<int>(random() % 2) : static_cast<int>(random() % 8)));
    }
    MetricPlacement line;
    line.ascent = 4;
    line.descent = 2;
    for (int i = 0; i < 6; ++i) line.Add(glyphs[random() % glyphs.size()], static_cast<std::uint32_t>(i));
    const MetricRows rows(line);
    InkBox drawn;
    std::uint64_t inked = 0;
    std::vector<std::uint8_t> levels(rows.width() + 1);
    std::vector<std::uint32_t> drawnBy(rows.width() + 1);
    for (std::size_t row = 0; row < rows.height(); ++row) {
      rows.Fill(row, 0, rows.width(), levels.data(), drawnBy.data());
      for (std::size_t column = 0; column < rows.width(); ++column) {
        if (levels[column] == 0) {
          EXPECT_EQ(drawnBy[column], kNoDrawer);
          continue;
        }
        // The pixel's character is one whose glyph inks it there.
        const PlacedGlyph& placed = line.glyphs[drawnBy[column]];
        const BitmapGlyph& g = *placed.glyph;
        const int r = static_cast<int>(row) - (line.ascent - (g.yOffset + g.height));
        const std::int64_t c = static_cast<std::int64_t>(column) - placed.pen - g.xOffset;
        EXPECT_TRUE(r >= 0 && r < g.height && c >= 0 && c < g.width && g.Ink(r, static_cast<int>(c)));
        ++inked;
        drawn.Add({row, row + 1, column, column + 1});
      }
    }
    const InkBox box = rows.Ink(kInkLevel);
    EXPECT_EQ(box.empty(), drawn.empty()) << trial;
    if (!drawn.empty()) {
      EXPECT_EQ(std::vector<std::size_t>({box.top, box.bottom, box.left, box.right}),
                std::vector<std::size_t>({drawn.top, drawn.bottom, drawn.left, drawn.right}))
          << trial;
    }
    if (const std::optional<std::uint64_t> known = rows.InkedPixels()) {
      EXPECT_EQ(*known, inked) << trial;
    }
    if (trial % 2 == 0) {
      EXPECT_TRUE(rows.InkedPixels().has_value()) << "glyphs inside their advance: " << trial;
    }
  }
}

}  // namespace
}  // namespace tilemo
