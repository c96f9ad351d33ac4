/*
 * Checks a search that walks code page 932 text character by character, so that a match starts
 * only on a character boundary. A trail byte can equal an ASCII letter, which a plain byte search
 * would take for the start of a keyword.
 */
#include "text/cp932_search.h"

#include <gtest/gtest.h>

namespace tilemo {
namespace {

struct SearchCase {
  const char* what;
  std::string text;
  std::string needle;
  std::size_t expected;
};

// In "\x83" "ENDCHAR ENDCHAR" the first E, at 1, is the trail of 0x83; the search goes on to the
// second word, at 1 + 7 + 1 = 9.
TEST(FindText, NeverMatchesOnTheTrailByteOfADoubleByteCharacter) {
  constexpr std::size_t npos = std::string::npos;
  const SearchCase cases[] = {
      {"plain ASCII", "xx STARTCHAR 2422", "STARTCHAR ", 3},
      {"at the start", "ENDCHAR", "ENDCHAR", 0},
      {"absent", "BITMAP", "ENDCHAR", npos},
      // 0x83 is a lead byte, so the 'B' after it is its trail byte, not a keyword.
      {"keyword right after a lead byte", "\x83" "BBX 8", "BBX ", npos},
      {"keyword after a complete double-byte character", "\x83\x40" "BBX 8", "BBX ", 2},
      {"first candidate on a trail byte, second on a boundary", "\x83" "ENDCHAR ENDCHAR", "ENDCHAR", 9},
      {"lead byte from the upper range", "\xe0" "STARTCHAR 2422", "STARTCHAR ", npos},
      {"0xA0 is not a lead byte", "\xa0" "BITMAP", "BITMAP", 1},
      {"half-width katakana is single-byte", "\xb1" "BITMAP", "BITMAP", 1},
      {"lead byte at the very end", "BITMAP\x83", "BITMAP", 0},
      {"two lead bytes in a row pair up", "\x83\x83" "BITMAP", "BITMAP", 2},
      {"needle longer than text", "BBX", "BBX ", npos},
      {"case-sensitive", "endchar", "ENDCHAR", npos},
  };
  for (const auto& c : cases) EXPECT_EQ(FindText(c.text, c.needle), c.expected) << c.what;
}

TEST(FindText, ContinuesFromABoundary) {
  const std::string line = "STARTCHAR 2422 STARTCHAR 2424";
  // Offset 10 is just past the first "STARTCHAR "; the result still counts from the start of the
  // line.
  EXPECT_EQ(FindText(line, "STARTCHAR ", 10), 15u);
  EXPECT_TRUE(ContainsText(line, "2424"));
  // 0x81 takes the first '2' as its trail, which leaves "424".
  EXPECT_FALSE(ContainsText("\x81" "2424", "2424"));
}

}  // namespace
}  // namespace tilemo
