#include "shapes/block_text.h"
#include "shapes/pixel_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilemo {
namespace {

// A block from rows of '.' (blank) and digits (levels).
PixelBlock Block(const std::vector<std::string>& rows) {
  PixelBlock block;
  block.height = rows.size();
  block.width = rows.empty() ? 0 : rows[0].size();
  for (const std::string& row : rows) {
    for (const char c : row) block.levels.push_back(c == '.' ? 0u : static_cast<std::uint32_t>(c - '0'));
  }
  return block;
}

// The block as rows of '.' and digits, each ending in '|'.
std::string Rows(const PixelBlock& block) {
  std::string text;
  AppendCellText(block, {".", "1", "2", "3"}, "|", text);
  return text;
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
  for (const Case& c : cases) {
    MemoryBudget budget;
    const PixelBlock trimmed = Trimmed(Block(c.block), budget);
    EXPECT_EQ(Rows(trimmed), c.trimmed) << c.what;
    EXPECT_EQ(trimmed.levels.size(), trimmed.width * trimmed.height) << c.what;
  }
}

TEST(Shapes, TurningAQuarterClockwise) {
  MemoryBudget budget;
  // Row r, column c goes to row c, column H − 1 − r: the top row becomes the right column.
  EXPECT_EQ(Rows(TurnedClockwise(Block({"123", "..."}), budget)), ".1|.2|.3|");
  EXPECT_EQ(Rows(TurnedClockwise(Block({"1..", "..2"}), budget)), ".1|..|2.|");
}

TEST(Shapes, ColumnsSetRightToLeftEachBlockCentred) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::vector<std::string>>> columns;
    const char* art;
  };
  const Case cases[] = {
      {"one column: narrower blocks centred, the odd pixel on the right",
       {{{"1111"}, {"22"}, {"3"}}},
       "1111|.22.|.3..|"},
      {"two columns: the first on the right, one blank column between, blank below the shorter",
       {{{"11"}, {"11"}}, {{"2"}}},
       "2.11|..11|"},
      {"columns of different widths",
       {{{"1"}}, {{"222"}, {"3"}}},
       "222.1|.3...|"},
      {"a column without characters keeps its place", {{{"1"}}, {}, {{"2"}}}, "2..1|"},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<PixelBlock>> columns;
    for (const auto& column : c.columns) {
      columns.emplace_back();
      for (const auto& block : column) columns.back().push_back(Block(block));
    }
    MemoryBudget budget;
    EXPECT_EQ(Rows(SetVertically(columns, budget)), c.art) << c.what;
  }
}

TEST(Shapes, PackedCharacters) {
  struct Case {
    const char* what;
    Packing packing;
    std::vector<std::string> block;
    const char* text;
  };
  const Case cases[] = {
      {"half: both, upper, lower, neither", Packing::kHalf, {"11..", "1.1."}, "█▀▄ |"},
      {"half: an odd last row pairs with a blank one", Packing::kHalf, {"1.", ".1", "11"}, "▀▄|▀▀|"},
      {"half: a shade is ink", Packing::kHalf, {"2", "."}, "▀|"},
      {"quad: the sixteen patterns by their sum",
       Packing::kQuad,
       {"..1..111..1..111..1..111..1..111", "........1.1.1.1..1.1.1.111111111"},
       " ▘▝▀▖▌▞▛▗▚▐▜▄▙▟█|"},
      {"quad: odd width and height padded right and below", Packing::kQuad, {"111", "1.1", "..1"}, "▛▌| ▘|"},
      {"braille: each dot alone", Packing::kBraille,
       {"1........1......", "..1........1....", "....1........1..", "......1........1"},
       "⠁⠂⠄⡀⠈⠐⠠⢀|"},
      {"braille: every dot, and none", Packing::kBraille, {"11..", "11..", "11..", "11.."}, "⣿⠀|"},
      {"braille: padded to 2 × 4", Packing::kBraille, {"1", ".", ".", ".", "1"}, "⠁|⠁|"},
      {"no rows: nothing", Packing::kBraille, {}, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    AppendPackedText(Block(c.block), c.packing, "|", text);
    EXPECT_EQ(text, c.text) << c.what;
  }
}

}  // namespace
}  // namespace tilemo
