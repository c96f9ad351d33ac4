/*
 * Checks the table that spells 0 to 15 as four cells each, ink for a set bit and blank for a clear
 * one.
 */
#include "writers/cell_patterns.h"

#include <gtest/gtest.h>

namespace tilemo {
namespace {

TEST(BuildCellPatterns, SpellsEachDigitMostSignificantBitFirst) {
  const CellPatternTable table = BuildCellPatterns("#", ".");
  const char* expected[16] = {"....", "...#", "..#.", "..##", ".#..", ".#.#", ".##.", ".###",
                              "#...", "#..#", "#.#.", "#.##", "##..", "##.#", "###.", "####"};
  for (int v = 0; v < 16; ++v) EXPECT_EQ(table[v], expected[v]) << v;
}

TEST(BuildCellPatterns, KeepsCellsOfAnyLength) {
  const CellPatternTable table = BuildCellPatterns("###", "\x81\xa0");
  // 0xA is 1010: ink, blank, ink, blank, with cells of three and two bytes.
  EXPECT_EQ(table[0xA], "###\x81\xa0###\x81\xa0");
  EXPECT_EQ(table[0].size(), 8u);
  EXPECT_EQ(table[15].size(), 12u);
}

}  // namespace
}  // namespace tilemo
