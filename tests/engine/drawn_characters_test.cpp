#include "text/drawn_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilemo {
namespace {

struct Drawn {
  std::string utf8;
  std::vector<std::size_t> places;  // each drawn character's place as typed
};

Drawn Draw(const std::string& text, const std::vector<std::size_t>& apart = {}) {
  MemoryBudget budget;
  const DrawnCharacters drawn = CharactersToDraw(text, apart, budget);
  Drawn result{drawn.utf8, {}};
  for (std::size_t i = 0; i < drawn.count; ++i) result.places.push_back(drawn.TypedPlace(i));
  return result;
}

TEST(DrawnCharacters, PairsComposeAsNfcComposesThem) {
  const struct {
    const char* what;
    std::string text;
    std::string utf8;
    std::vector<std::size_t> places;
  } cases[] = {
      {"voiced kana", "\xe3\x81\x8b\xe3\x82\x99", "\xe3\x81\x8c", {0}},                     // か゛: が
      {"semi-voiced kana", "\xe3\x81\xaf\xe3\x82\x9a", "\xe3\x81\xb1", {0}},                // は゜: ぱ
      {"after a character that stays", "\xe3\x81\x8b\xe3\x81\xaf\xe3\x82\x99", "\xe3\x81\x8b\xe3\x81\xb0", {0, 1}},
      {"twice over", "a\xcc\xa3\xcc\x82", "\xe1\xba\xad", {0}},  // a, dot below, circumflex: ậ
      {"past a mark of a lower class", "a\xcc\x96\xcc\x81", "\xc3\xa1\xcc\x96", {0, 1}},  // á, grave below
      {"not past a mark of the same class", "e\xcc\x85\xcc\x81", "e\xcc\x85\xcc\x81", {0, 1, 2}},
      {"not past a starter", "\xe3\x81\x8b\xe2\x80\x8d\xe3\x82\x99", "\xe3\x81\x8b\xe3\x82\x99", {0, 2}},
      {"a mark with no base", "\xe3\x82\x99\xe3\x81\x8b", "\xe3\x82\x99\xe3\x81\x8b", {0, 1}},
      {"an excluded composite stays apart", "\xe0\xa4\x95\xe0\xa4\xbc", "\xe0\xa4\x95\xe0\xa4\xbc", {0, 1}},  // क़
      {"Hangul jamo", "\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8", "\xea\xb0\x81", {0}},                          // 각
      {"a Hangul syllable and a final", "\xea\xb0\x80\xe1\x86\xa8", "\xea\xb0\x81", {0}},            // 가 ᆨ: 각
      {"not a syllable that has its final", "\xea\xb0\x81\xe1\x86\xa8", "\xea\xb0\x81\xe1\x86\xa8", {0, 1}},  // 각 ᆨ
      {"a malformed sequence composes with nothing", "\xff\xe3\x82\x99", "\xff\xe3\x82\x99", {0, 1}},
  };
  for (const auto& c : cases) {
    const Drawn drawn = Draw(c.text);
    EXPECT_EQ(drawn.utf8, c.utf8) << c.what;
    EXPECT_EQ(drawn.places, c.places) << c.what;
  }
}

TEST(DrawnCharacters, DefaultIgnorablesAreTakenOutAndStillCounted) {
  // Soft hyphen, zero width space to right-to-left mark, word joiner, invisible times,
  // byte order mark, variation selectors 16 and 17, a tag, Mongolian vowel separator,
  // combining grapheme joiner, Hangul filler.
  EXPECT_EQ(Draw("\xc2\xad\xe2\x80\x8b\xe2\x80\x8c\xe2\x80\x8d\xe2\x80\x8e\xe2\x80\x8f\xe2\x81\xa0\xe2\x81\xa2"
                 "\xef\xbb\xbf\xef\xb8\x8f\xf3\xa0\x84\x80\xf3\xa0\x81\x81\xe1\xa0\x8e\xcd\x8f\xe3\x85\xa4")
                .utf8,
            "");
  const Drawn joined = Draw("\xe3\x81\x82\xe2\x80\x8d\xe3\x81\x84\xef\xb8\x8f");  // あ ZWJ い VS16
  EXPECT_EQ(joined.utf8, "\xe3\x81\x82\xe3\x81\x84");
  EXPECT_EQ(joined.places, (std::vector<std::size_t>{0, 2}));
  // What is taken out from between two broken sequences leaves them two, never joined into あ.
  const Drawn broken = Draw("\xe3\x81\xe2\x80\x8b\x82");
  EXPECT_EQ(broken.utf8, "\xff\xff");
  EXPECT_EQ(broken.places, (std::vector<std::size_t>{0, 2}));
  // Format characters that are shown stay: Arabic number sign, interlinear annotation anchor.
  EXPECT_EQ(Draw("\xd8\x80\xef\xbf\xb9").utf8, "\xd8\x80\xef\xbf\xb9");
}

TEST(DrawnCharacters, NothingComposesAcrossAPlaceKeptApart) {
  const Drawn drawn = Draw("\xe3\x81\x8b\xe3\x82\x99\xe3\x81\x8b\xe3\x82\x99", {2});  // か゛|か゛
  EXPECT_EQ(drawn.utf8, "\xe3\x81\x8c\xe3\x81\x8c");
  EXPECT_EQ(Draw("\xe3\x81\x8b\xe3\x82\x99", {1}).utf8, "\xe3\x81\x8b\xe3\x82\x99");
}

TEST(DrawnCharacters, TypedPlacesLeadToTheCharactersDrawnThere) {
  MemoryBudget budget;
  // う, ZWJ, か゛, う: drawn う が う.
  const DrawnCharacters drawn =
      CharactersToDraw("\xe3\x81\x86\xe2\x80\x8d\xe3\x81\x8b\xe3\x82\x99\xe3\x81\x86", {}, budget);
  ASSERT_EQ(drawn.count, 3u);
  const std::size_t firstDrawn[] = {0, 1, 1, 2, 2, 3};  // from typed places 0 to 5
  for (std::size_t typed = 0; typed < 6; ++typed) {
    EXPECT_EQ(drawn.FirstDrawnFrom(typed), firstDrawn[typed]) << typed;
  }
  EXPECT_EQ(drawn.TypedPlace(1), 2u);
  EXPECT_EQ(drawn.TypedPlace(2), 4u);
}

}  // namespace
}  // namespace tilemo
