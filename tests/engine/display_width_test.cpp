#include "text/display_width.h"

#include <gtest/gtest.h>

namespace tilemo {
namespace {

TEST(DisplayWidth, ColumnsAsATerminalShowsThem) {
  struct Case {
    const char* text;
    std::size_t columns;
  };
  const Case cases[] = {
      {"", 0},
      {"#. ", 3},
      {"\xe2\x96\xa0\xe2\x96\xa1", 2},            // ■□: East Asian Ambiguous, one column each
      {"\xe2\x96\x88", 1},                        // █
      {"\xe3\x81\x82\xe6\xbc\xa2", 4},            // あ漢: Wide
      {"\xef\xbc\xa1\xef\xbd\xb1", 3},            // Ａ (Fullwidth) ｱ (Halfwidth)
      {"\xe2\xac\x9b\xe2\xac\x9c", 4},            // ⬛⬜: emoji shown as emoji by default
      {"\xf0\x9f\x9f\xa5", 2},                    // 🟥
      {"\xf0\x9f\x98\x80", 2},                    // 😀
      {"e\xcc\x81", 1},                           // e and a combining acute accent
      {"\xe2\x9d\xa4\xef\xb8\x8f", 2},            // ❤ with the emoji presentation selector
      {"\xe2\x9d\xa4", 1},                        // ❤ alone is text
      {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", 4},    // 👍 and a skin tone modifier, as wcwidth counts
      {"a\xe2\x80\x8d" "b", 2},                   // a zero width joiner takes none
      {"\xff\xe3\x81", 2},                        // malformed: one U+FFFD per broken sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayColumns(c.text), c.columns) << c.text;
  }
}

TEST(DisplayWidth, AmbiguousCharactersTakeTwoWhereTheTerminalDrawsThemWide) {
  struct Case {
    const char* text;
    std::size_t narrow;
    std::size_t wide;
  };
  const Case cases[] = {
      {"\xe2\x96\xa0\xe2\x96\xa1\xe2\x97\x8b", 3, 6},  // ■□○
      {"\xce\xb1\xd0\x96", 2, 4},                   // α Ж: Greek and Cyrillic are ambiguous
      {"\xc3\xa9", 1, 2},                           // é, precomposed
      {"e\xcc\x81", 1, 1},                          // e and U+0301: the ambiguous mark takes none
      {"#. ", 3, 3},                                // ASCII is narrow either way
      {"\xe3\x81\x82", 2, 2},                       // あ: wide either way
      {"\xe2\x99\xa0\xef\xb8\x8f", 2, 2},           // ♠ and U+FE0F: an emoji, 2 columns, not 3
      {"\xff", 1, 2},                               // malformed: shown as U+FFFD, ambiguous
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayColumns(c.text), c.narrow) << c.text;
    EXPECT_EQ(DisplayColumns(c.text, AmbiguousWidth::kNarrow), c.narrow) << c.text;
    EXPECT_EQ(DisplayColumns(c.text, AmbiguousWidth::kWide), c.wide) << c.text;
  }
}

}  // namespace
}  // namespace tilemo
