/*
 * Checks how blocks of pixels are trimmed, turned, set in vertical columns and packed into text
 * characters. Blocks are written as strings and held by a small PixelRows, which the shapes under
 * test wrap and take ownership of. The result goes through an ArtWriter into a string, so
 * expectations read as rows ended by '|'. Shapes are shown with a ShadeWriter that gives the
 * digits back, while the packed cases use a PackedWriter directly. Each write also compares the
 * size the writer announced with the bytes it produced.
 */
#include "shapes/trimmed_rows.h"
#include "shapes/vertical_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "writers/art_sink.h"
#include "writers/packed_writer.h"
#include "writers/shade_writer.h"

namespace tilemo {
namespace {

// Rows held as text: '.' blank, a digit d the level 64 × d (3 is the darkest shade, 2 and 3 ink).
class HeldRows : public PixelRows {
 public:
  // The rows must all be of equal length: the width is taken from the first, and the other methods
  // index every row by it.
  explicit HeldRows(std::vector<std::string> rows) : rows_(std::move(rows)) {}
  std::size_t height() const override { return rows_.size(); }
  std::size_t width() const override { return rows_.empty() ? 0 : rows_[0].size(); }
  // Fills count pixels from column from onwards, without range checks. drawnBy may be null when
  // the caller does not want it; otherwise an inked pixel names its row number as drawer and a
  // blank one kNoDrawer.
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override {
    for (std::size_t i = 0; i < count; ++i) {
      const char c = rows_[row][from + i];
      // '1' gives 64, '2' 128 and '3' 192. A '4' would be 256, which wraps to 0 in a byte, so 3 is
      // the highest usable digit.
      levels[i] = c == '.' ? 0 : static_cast<std::uint8_t>(64 * (c - '0'));
      if (drawnBy != nullptr) drawnBy[i] = c == '.' ? kNoDrawer : static_cast<std::uint32_t>(row);
    }
  }
  // Grows the box by one pixel at a time. Bounds are half-open, so a pixel at row 0, column 1 adds
  // rows 0 to 1 and columns 1 to 2; if nothing reaches the threshold the box stays as constructed.
  InkBox Ink(std::uint8_t threshold) const override {
    InkBox box;
    for (std::size_t row = 0; row < height(); ++row) {
      for (std::size_t column = 0; column < width(); ++column) {
        const char c = rows_[row][column];
        if (c != '.' && 64 * (c - '0') >= threshold) box.Add({row, row + 1, column, column + 1});
      }
    }
    return box;
  }

 private:
  std::vector<std::string> rows_;
};

std::unique_ptr<PixelRows> Block(std::vector<std::string> rows) { return std::make_unique<HeldRows>(std::move(rows)); }

// What a writer makes of the block, rows ending in '|', the size it told first checked.
std::string Written(ArtWriter& writer, const PixelRows& block) {
  StringSink sink;
  // Asked before anything is written, as the size must follow from the block alone.
  const std::size_t size = writer.Bytes(block, "|");
  SinkWriter out(sink);
  writer.Write(block, "|", out);
  // The text may be read from the sink only after the flush, because SinkWriter can still be
  // holding bytes.
  out.Flush();
  EXPECT_EQ(size, sink.text.size());
  return sink.text;
}

// The block as rows of '.' and digits.
std::string Rows(const PixelRows& block) {
  ShadeWriter writer({".", "1", "2", "3"});
  return Written(writer, block);
}

TEST(Shapes, TrimLeavesOutBlankOuterRowsAndColumns) {
  struct Case {
    const char* what;
    std::vector<std::string> block;
    const char* trimmed;
  };
  const Case cases[] = {
      {"margins on every side", {".....", "..1..", ".1.1.", "....."}, ".1.|1.1|"},
      {"blank rows and columns inside stay", {"1...1", ".....", "1...1"}, "1...1|.....|1...1|"},
      {"ink at every edge: unchanged", {"1.", ".1"}, "1.|.1|"},
      {"a shade is ink", {"...", ".2.", "..."}, "2|"},
      {"no ink: nothing", {"...", "..."}, ""},
      {"no pixels: nothing", {}, ""},
  };
  // 64 is the level of '1', so every digit counts as ink here.
  for (const Case& c : cases) EXPECT_EQ(Rows(*Trimmed(Block(c.block), 64)), c.trimmed) << c.what;
  // What counts as ink is the writer's: two cells see the faintest shade as blank.
  EXPECT_EQ(Rows(*Trimmed(Block({"1..", "..3"}), kInkLevel)), "3|");
}

TEST(Shapes, TurningAQuarterClockwise) {
  // Row r, column c goes to row c, column H − 1 − r: the top row becomes the right column.
  EXPECT_EQ(Rows(TurnedRows(Block({"123", "..."}))), ".1|.2|.3|");
  EXPECT_EQ(Rows(TurnedRows(Block({"1..", "..2"}))), ".1|..|2.|");
  // The block is two rows high, so the pixel at row 0, column 0 lands at row 0, column 1, and the
  // box has to turn with it.
  const InkBox box = TurnedRows(Block({"1..", "..."})).Ink(64);
  EXPECT_EQ(std::vector<std::size_t>({box.top, box.bottom, box.left, box.right}),
            std::vector<std::size_t>({0, 1, 1, 2}));
}

TEST(Shapes, ColumnsSetRightToLeftEachBlockCentred) {
  struct Case {
    const char* what;
    // Nested as columns, then the blocks down a column, then the rows of a block.
    std::vector<std::vector<std::vector<std::string>>> columns;
    const char* art;
    const char* trimmed;
  };
  const Case cases[] = {
      {"one column: narrower blocks centred, the odd pixel on the right",
       {{{"1111"}, {"22"}, {"3"}}},
       "1111|.22.|.3..|", "1111|.22.|.3..|"},
      {"two columns: the first on the right, one blank column between, blank below the shorter",
       {{{"11"}, {"11"}}, {{"2"}}},
       "2.11|..11|", "2.11|..11|"},
      {"columns of different widths",
       {{{"1"}}, {{"222"}, {"3"}}},
       "222.1|.3...|", "222.1|.3...|"},
      {"a column without characters keeps its place", {{{"1"}}, {}, {{"2"}}}, "2..1|", "2..1|"},
      {"blank margins of the blocks trimmed from the whole",
       {{{"...", ".1."}}, {{"...", "2.."}}},
       ".......|2....1.|", "2....1|"},
  };
  for (const Case& c : cases) {
    // Builds fresh blocks on each call, because VerticalRows takes them over and every case needs
    // two sets, one drawn as it is and one trimmed.
    auto columns = [&c] {
      std::vector<std::vector<std::unique_ptr<PixelRows>>> made;
      for (const auto& column : c.columns) {
        made.emplace_back();
        for (const auto& block : column) made.back().push_back(Block(block));
      }
      return made;
    };
    EXPECT_EQ(Rows(VerticalRows(columns())), c.art) << c.what;
    EXPECT_EQ(Rows(*Trimmed(std::make_unique<VerticalRows>(columns()), 64)), c.trimmed) << c.what;
  }
}

TEST(Shapes, PackedCharacters) {
  struct Case {
    const char* what;
    Packing packing;
    std::vector<std::string> block;
    const char* text;
  };
  // In the quad patterns the upper left pixel counts 1, upper right 2, lower left 4 and lower
  // right 8, so the sixteen characters run from 0 to 15: ▚ is 1 + 8 = 9.
  const Case cases[] = {
      {"half: both, upper, lower, neither", Packing::kHalf, {"33..", "3.3."}, "█▀▄ |"},
      {"half: an odd last row pairs with a blank one", Packing::kHalf, {"3.", ".3", "33"}, "▀▄|▀▀|"},
      {"half: half coverage is ink, less is not", Packing::kHalf, {"21", ".."}, "▀ |"},
      {"quad: the sixteen patterns by their sum",
       Packing::kQuad,
       {"..3..333..3..333..3..333..3..333", "........3.3.3.3..3.3.3.333333333"},
       " ▘▝▀▖▌▞▛▗▚▐▜▄▙▟█|"},
      {"quad: odd width and height padded right and below", Packing::kQuad, {"333", "3.3", "..3"}, "▛▌| ▘|"},
      {"braille: each dot alone", Packing::kBraille,
       {"3........3......", "..3........3....", "....3........3..", "......3........3"},
       "⠁⠂⠄⡀⠈⠐⠠⢀|"},
      {"braille: every dot, and none", Packing::kBraille, {"33..", "33..", "33..", "33.."}, "⣿⠀|"},
      {"braille: padded to 2 × 4", Packing::kBraille, {"3", ".", ".", ".", "3"}, "⠁|⠁|"},
      {"no rows: nothing", Packing::kBraille, {}, ""},
  };
  for (const Case& c : cases) {
    PackedWriter writer(c.packing);
    EXPECT_EQ(Written(writer, *Block(c.block)), c.text) << c.what;
  }
}

TEST(Shapes, PackedRowsWiderThanOneStretchAreWholeAcrossTheSeams) {
  // Rows are read a stretch of columns at a time; an odd width puts the last character of a
  // row across a seam's far side.
  std::string top(2 * kRowStretch + 3, '.');
  std::string bottom = top;
  // The last pixel of the first stretch and the first of the second are inked, in different rows.
  // With an even kRowStretch they belong to neighbouring characters, so a pixel lost or shifted at
  // the seam changes the text.
  top[kRowStretch - 1] = '3';
  bottom[kRowStretch] = '3';
  top.back() = '3';
  PackedWriter writer(Packing::kQuad);
  const std::string text = Written(writer, *Block({top, bottom}));
  std::string expected;
  // A width of 2 × kRowStretch + 3 makes kRowStretch + 2 characters, the last half padding. Column
  // kRowStretch - 1 is the right half of character kRowStretch / 2 - 1, and the final column the
  // left half of character kRowStretch + 1.
  for (std::size_t k = 0; k < kRowStretch + 2; ++k) {
    expected += k == kRowStretch / 2 - 1 ? "▝" : k == kRowStretch / 2 ? "▖" : k == kRowStretch + 1 ? "▘" : " ";
  }
  EXPECT_EQ(text, expected + "|");
}

}  // namespace
}  // namespace tilemo
