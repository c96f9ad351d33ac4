// Renders characters from the real fonts made at set-up and compares them with pictures
// checked by eye against the glyphs.
#include <gtest/gtest.h>

#include <filesystem>

#include "request/convert_request.h"
#include "request/status_messages.h"
#include "test_support.h"

namespace tilemo {
namespace {

using testing::Art;

// One character to draw: sjis holds its Shift_JIS bytes, and art the whole expected output, line
// ends included.
struct RealFontCase {
  const char* font;
  const char* what;
  std::string sjis;
  std::string art;
};

TEST(RealFonts, DrawTheGlyphsAsTheyLook) {
  const std::string root = TILEMO_SOURCE_DIR;
  // Stops the test at once with a hint when set-up has not been run; without the fonts each case
  // below would fail less clearly.
  ASSERT_TRUE(std::filesystem::exists(root + "/font/jiskan16.bdf"))
      << "the real fonts are made by scripts/setup.sh";
  // The pictures are as wide as the glyph, not as its bitmap bytes: a 14-pixel row takes two
  // bytes, or 16 bits, and the last two must not appear in the art.
  const RealFontCase cases[] = {
      {"jiskan16.bdf", "日: 16 pixels", "\x93\xfa",
       Art({"................", "...##########...", "...#........#...", "...#........#...",
            "...#........#...", "...#........#...", "...#........#...", "...##########...",
            "...#........#...", "...#........#...", "...#........#...", "...#........#...",
            "...#........#...", "...#........#...", "...##########...", "................"})},
      {"jiskan24.bdf", "あ: 24 pixels", "\x82\xa0",
       Art({"........##..............", ".........###............", ".........##.............",
            ".........##...##........", "...#.....########.......", "....##########..........",
            "........##..............", "........##...#..........", "........#....##.........",
            "........#....##.........", "........#.#######.......", ".......###..##...##.....",
            "......#.#...#.....##....", ".....#..#..##......##...", "....#...#..#.......##...",
            "...#....#.#.........##..", "...#....##..........##..", "..#.....##..........##..",
            "..#.....##..........##..", "..#....#.#.........##...", "..#..##..##........##...",
            "..####...##.......##....", "..##.............##.....", "..............###......."})},
      {"k14.bdf", "本: 14 pixels, two fill cells cut per row", "\x96\x7b",
       Art({".......#......", ".......#......", ".......#......", ".......#......",
            ".#############", "......###.....", ".....#.#.#....", ".....#.#.#....",
            "....#..#..#...", "...#...#...#..", "..#.#######.#.", ".#.....#.....#",
            ".......#......", ".......#......"})},
  };
  // The cases give bare font file names, so the conversions depend on the current directory; this
  // object has to live until the loop is done.
  testing::CurrentDir inRoot(root);
  for (const auto& c : cases) {
    const testing::Conversion view = testing::Convert(c.sjis, "#", ".", std::string(c.font));
    // An empty message stands for no refusal. Comparing the text rather than a flag makes a
    // failure print the reason.
    EXPECT_STREQ(StatusMessage(view.outcome.refusal), "") << c.what;
    EXPECT_EQ(view.art, c.art) << c.what;
  }
}

TEST(RealFonts, SideBySideWithDefaultCells) {
  testing::CurrentDir inRoot(TILEMO_SOURCE_DIR);
  // 本日 in k14: 14 rows, each 28 cells of two bytes.
  const testing::Conversion view = testing::Convert(
      "\x96\x7b\x93\xfa", messages::kDefaultForeground, messages::kDefaultBackground, std::string("k14.bdf"));
  ASSERT_TRUE(view.outcome.artWritten());
  std::size_t lines = 0;
  // Each hit moves on by two bytes, past the CR LF just found, so that no pair is counted twice.
  for (std::size_t at = 0; (at = view.art.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 14u);
  // The first line end comes right after row one: 28 cells of two bytes put it at offset 56.
  EXPECT_EQ(view.art.find("\r\n"), 28u * 2);
  // Sixteen bytes are the first eight cells, seven blank and one ink, which agrees with the top
  // row of 本 pictured in the test above.
  EXPECT_EQ(view.art.substr(0, 16), "\x81\xa0\x81\xa0\x81\xa0\x81\xa0\x81\xa0\x81\xa0\x81\xa0\x81\xa1");
}

}  // namespace
}  // namespace tilemo
