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

}  // namespace
}  // namespace tilemo
