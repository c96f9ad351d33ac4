/*
 * Checks reading colours from text, matching them to the terminal's 256-colour palette, and
 * stepping round the hue wheel. The cases are independent, and HexColor serves both to label a
 * palette failure and to compare rainbow steps.
 */
#include "writers/colors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace tilemo {
namespace {

// An optional tuple lets one EXPECT_EQ cover both a refused text and a wrong channel.
std::optional<std::tuple<int, int, int>> Parsed(const char* text) {
  const std::optional<Rgb> color = ParseColor(text);
  if (!color) return std::nullopt;
  return std::make_tuple(color->r, color->g, color->b);
}

TEST(Colors, HexAndCssNamesAndNothingElse) {
  const struct {
    const char* text;
    std::optional<std::tuple<int, int, int>> rgb;
  } cases[] = {
      {"#f00", std::make_tuple(255, 0, 0)},
      {"#0a0B0c", std::make_tuple(10, 11, 12)},
      {"#abc", std::make_tuple(0xaa, 0xbb, 0xcc)},
      {"red", std::make_tuple(255, 0, 0)},
      {"RebeccaPurple", std::make_tuple(0x66, 0x33, 0x99)},
      {"aliceblue", std::make_tuple(0xf0, 0xf8, 0xff)},  // the first name
      {"yellowgreen", std::make_tuple(0x9a, 0xcd, 0x32)},  // the last
      {"#12", std::nullopt},
      {"#ggg", std::nullopt},
      {"#1234567", std::nullopt},
      {"bleu", std::nullopt},
      {"", std::nullopt},
      {"none", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text), c.rgb) << c.text;
}

// The cube begins at 16, and its channel levels are 0, 95, 135, 175, 215 and 255: {95, 135, 175}
// is 16 + 36·1 + 6·2 + 3 = 67. Black and white come out as 16 and 231, not as entries among the
// first sixteen.
TEST(Colors, NearestOfThe256ColourPalette) {
  const struct {
    Rgb color;
    int index;
  } cases[] = {
      {{255, 0, 0}, 196}, {{0, 0, 255}, 21}, {{0, 0, 0}, 16}, {{255, 255, 255}, 231},
      {{128, 128, 128}, 244},  // a grey: nearer the greys than the cube's 102
      {{95, 135, 175}, 67},    // exactly a colour of the cube
  };
  for (const auto& c : cases) EXPECT_EQ(NearestPaletteColor(c.color), c.index) << HexColor(c.color);
}

// Step 4 of 12 is a third of the wheel, 120 degrees, hence green; step 12 wraps to red.
TEST(Colors, TheRainbowGoesRoundTheWheel) {
  EXPECT_EQ(HexColor(RainbowColor(0, 12)), "#ff0000");
  EXPECT_EQ(HexColor(RainbowColor(4, 12)), "#00ff00");
  EXPECT_EQ(HexColor(RainbowColor(8, 12)), "#0000ff");
  EXPECT_EQ(HexColor(RainbowColor(12, 12)), "#ff0000");
}

}  // namespace
}  // namespace tilemo
