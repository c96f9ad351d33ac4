/*
 * Checks how a line of characters is cut into pieces under limits on characters and columns and at
 * forced starts. PieceStarts is given a count, the limits and a callback that tells a character's
 * columns row by row, and returns the index at which each piece begins. WordPieces takes the
 * characters themselves and returns ranges, since it may leave out spaces at a break. The tests
 * are mostly tables of cases, each run on its own with no state shared between them.
 */
#include "core/pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilemo {
namespace {

// Characters of one row each.
std::vector<std::size_t> Break(const std::vector<std::size_t>& columns, const PieceLimits& limits) {
  return PieceStarts(columns.size(), limits, [&columns](std::size_t i) {
    // A zero in the table becomes a character with no rows at all, which is not the same as one
    // row zero columns wide.
    return columns.at(i) > 0 ? RowColumns{columns.at(i)} : RowColumns();
  });
}

TEST(Pieces, ByCharactersByColumnsByForcedStartsOrAll) {
  struct Case {
    const char* what;
    std::vector<std::size_t> columns;
    // The limits, apart: a table of PieceLimits trips GCC 12's false "may be used
    // uninitialized" on their vector at -O3.
    std::size_t characters;
    std::size_t columnLimit;
    // Indices where a piece must begin whatever the limits say. The list may leave out 0: {1}
    // still yields a first piece at 0.
    std::vector<std::size_t> forced;
    std::vector<std::size_t> starts;
  };
  // A limit of 0 means none. In the case with both limits, 3 characters and 30 columns, 8+8+8 is
  // only 24 but the count ends the piece at 3; then 8+30 and 30+8 both pass 30, so pieces start at
  // 4 and 5.
  const Case cases[] = {
      {"no limits", {16, 16, 16}, 0, 0, {}, {0}},
      {"empty line", {}, 2, 10, {}, {0}},
      {"characters", {16, 16, 16, 16, 16}, 2, 0, {}, {0, 2, 4}},
      {"exactly one block", {16, 16}, 2, 0, {}, {0}},
      {"columns: what fits", {16, 16, 16, 16, 16}, 0, 40, {}, {0, 2, 4}},
      {"columns: exactly full", {16, 16, 16}, 0, 32, {}, {0, 2}},
      {"columns: widths differ", {8, 12, 8, 12, 8}, 0, 20, {}, {0, 2, 4}},
      {"a character wider than the limit stands alone", {8, 50, 8, 8}, 0, 20, {}, {0, 1, 2}},
      {"starting wider than the limit", {50, 8}, 0, 20, {}, {0, 1}},
      {"no glyph: stays with the character before", {16, 0, 16, 0}, 0, 16, {}, {0, 2}},
      {"both: the first limit reached", {8, 8, 8, 8, 30, 8}, 3, 30, {}, {0, 3, 4, 5}},
      {"forced starts: lines of a page", {8, 8, 8, 8, 8}, 0, 0, {0, 2, 3}, {0, 2, 3}},
      {"forced starts count characters anew", {8, 8, 8, 8, 8, 8}, 2, 0, {0, 3}, {0, 2, 3, 5}},
      {"forced starts count columns anew", {8, 8, 8, 8}, 0, 16, {1}, {0, 1, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Break(c.columns, {c.characters, c.columnLimit, c.forced}), c.starts) << c.what;
  }
}

TEST(Pieces, ColumnsAreMeasuredOnlyForAColumnLimit) {
  std::size_t asked = 0;
  // The callback counts its own calls, so one call would already leave asked above 0.
  PieceStarts(5, PieceLimits{2, 0, {}}, [&asked](std::size_t) { return RowColumns{++asked}; });
  EXPECT_EQ(asked, 0u);
}

TEST(Pieces, EveryRowOfAPieceFitsTheColumns) {
  struct Case {
    const char* what;
    std::vector<RowColumns> characters;
    std::size_t columnLimit;
    std::vector<std::size_t> starts;
  };
  // Columns add up row by row, not by each character's widest row. With {2,6}, {6,2}, {2,6} two
  // characters come to 8 and 8, within 10, though their widest rows would make 12; the third
  // brings the second row to 14, so a piece starts at 2.
  const Case cases[] = {
      // The first rows alone would take three characters (9 columns); the second rows do not.
      {"a later row is the widest", {{3, 5}, {3, 5}, {3, 5}}, 10, {0, 2}},
      {"each character's widest row in another row", {{2, 6}, {6, 2}, {2, 6}}, 10, {0, 2}},
      {"rows of a later character past the first's add nothing", {{4}, {4, 9}, {4}}, 10, {0, 2}},
      {"a glyphless character keeps the piece's rows", {{4, 4}, {}, {4, 4}}, 8, {0}},
  };
  for (const Case& c : cases) {
    const std::vector<std::size_t> starts = PieceStarts(
        c.characters.size(), PieceLimits{0, c.columnLimit, {}}, [&c](std::size_t i) { return c.characters.at(i); });
    EXPECT_EQ(starts, c.starts) << c.what;
  }
}

TEST(Pieces, WordPiecesBreakAfterSpacesAndBetweenCjkCharacters) {
  // Each character one column; the pieces as [first, first + count) written out as text.
  struct Case {
    const char* what;
    std::u32string text;
    std::size_t characters;
    std::size_t columns;
    std::vector<std::size_t> forced;
    std::vector<std::u32string> pieces;
  };
  // In 日本abc the only place to break is between 日 and 本, which leaves 本abc at exactly 4 columns.
  const Case cases[] = {
      {"after the space, which goes", U"ab cd", 0, 4, {}, {U"ab", U"cd"}},
      {"every space at the break goes", U"ab   cd", 0, 4, {}, {U"ab", U"cd"}},
      {"the last space that fits", U"a b cd", 0, 4, {}, {U"a b", U"cd"}},
      {"a word too long alone breaks inside", U"abcdef g", 0, 4, {}, {U"abcd", U"ef g"}},
      {"between two CJK characters", U"日本語です", 0, 3, {}, {U"日本語", U"です"}},
      {"a Latin word keeps to the CJK character before it", U"日本abc", 0, 4, {}, {U"日", U"本abc"}},
      {"an ideographic space is a space", U"日本\u3000語", 0, 2, {}, {U"日本", U"語"}},
      {"by characters too", U"ab cd ef", 3, 0, {}, {U"ab", U"cd", U"ef"}},
      {"a forced start keeps its spaces", U"ab cd", 0, 0, {3}, {U"ab ", U"cd"}},
      {"fits: nothing left out", U"ab cd", 0, 5, {}, {U"ab cd"}},
  };
  for (const Case& c : cases) {
    PieceLimits limits;
    limits.characters = c.characters;
    limits.columns = c.columns;
    limits.starts = c.forced;
    // One element per code point, in the order of c.text, so a piece's first and count can index
    // the text directly below.
    const std::vector<char32_t> characters(c.text.begin(), c.text.end());
    std::vector<std::u32string> pieces;
    for (const CharacterRange& piece :
         WordPieces(characters, limits, [](std::size_t) { return RowColumns{1}; })) {
      pieces.push_back(c.text.substr(piece.first, piece.count));
    }
    EXPECT_EQ(pieces, c.pieces) << c.what;
  }
}

}  // namespace
}  // namespace tilemo
