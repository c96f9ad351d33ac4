/*
 * Checks BreakIntoBlocks, which cuts a line of characters into blocks and returns the index at
 * which each block starts, under a limit on characters, on columns or on both, where 0 sets no
 * limit.
 */
#include "blocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace tilemo::cli {
namespace {

std::vector<std::size_t> Break(const std::vector<std::size_t>& columns, BlockLimits limits) {
  return BreakIntoBlocks(columns.size(), limits, [&columns](std::size_t i) { return columns.at(i); });
}

TEST(Blocks, ByCharactersByColumnsOrBoth) {
  struct Case {
    const char* what;
    std::vector<std::size_t> columns;
    BlockLimits limits;
    std::vector<std::size_t> starts;
  };
  // In the last case three characters reach the limit of 3 at 24 columns, so a block starts at 3;
  // 8 + 30 passes 30 columns, so the next starts at 4, and 30 + 8 starts another at 5.
  const Case cases[] = {
      {"no limits", {16, 16, 16}, {0, 0}, {0}},
      {"empty line", {}, {2, 10}, {0}},
      {"characters", {16, 16, 16, 16, 16}, {2, 0}, {0, 2, 4}},
      {"exactly one block", {16, 16}, {2, 0}, {0}},
      {"columns: what fits", {16, 16, 16, 16, 16}, {0, 40}, {0, 2, 4}},
      {"columns: exactly full", {16, 16, 16}, {0, 32}, {0, 2}},
      {"columns: widths differ", {8, 12, 8, 12, 8}, {0, 20}, {0, 2, 4}},
      {"a character wider than the limit stands alone", {8, 50, 8, 8}, {0, 20}, {0, 1, 2}},
      {"starting wider than the limit", {50, 8}, {0, 20}, {0, 1}},
      {"no glyph: stays with the character before", {16, 0, 16, 0}, {0, 16}, {0, 2}},
      {"both: the first limit reached", {8, 8, 8, 8, 30, 8}, {3, 30}, {0, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Break(c.columns, c.limits), c.starts) << c.what;
  }
}

TEST(Blocks, ColumnsAreMeasuredOnlyForAColumnLimit) {
  std::size_t asked = 0;
  // The callback counts its own calls, so a single measurement would already make asked nonzero.
  BreakIntoBlocks(5, BlockLimits{2, 0}, [&asked](std::size_t) { return ++asked; });
  EXPECT_EQ(asked, 0u);
}

}  // namespace
}  // namespace tilemo::cli
