/*
 * Checks how the name records of an outline font become the names a face is known by.
 * NameRecordText decodes a single record or refuses it, and RankFaceNames orders the names of a
 * whole table into families, styles and combined names, for a given user's language. The helper
 * Windows builds the encoded records that the ranking tests feed in.
 */
#include "sources/outline/outline_face_info.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tilemo {
namespace {

// The bytes come from a list because UTF-16 text is full of zero bytes, and a string made from a
// plain literal would end at the first one.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(NameRecordText, DecodesUtf16BeAndAsciiAndRefusesTheRest) {
  struct Case {
    const char* what;
    NameRecord record;
    std::optional<std::string> text;
  };
  // A refused record gives nullopt, not the part decoded so far. In the surrogate case D83D and
  // DE42 join as 0x10000 + (0x3D << 10) + 0x242 = 0x1F642, the emoji expected.
  const Case cases[] = {
      {"Windows, Unicode BMP", {3, 1, 0x0411, 1, Bytes({0x00, 'I', 0x30, 0xB4, 0x30, 0xB7})}, "Iゴシ"},
      {"Unicode platform", {0, 3, 0, 1, Bytes({0x00, 'A', 0xFF, 0x21})}, "AＡ"},
      {"a surrogate pair", {3, 10, 0x0409, 1, Bytes({0xD8, 0x3D, 0xDE, 0x42, 0x00, 'x'})}, "🙂x"},
      {"an odd length", {3, 1, 0x0409, 1, Bytes({0x00, 'A', 0x00})}, std::nullopt},
      {"a high surrogate alone", {3, 1, 0x0409, 1, Bytes({0xD8, 0x3D, 0x00, 'x'})}, std::nullopt},
      {"a high surrogate at the end", {3, 1, 0x0409, 1, Bytes({0x00, 'x', 0xD8, 0x3D})}, std::nullopt},
      {"a low surrogate alone", {3, 1, 0x0409, 1, Bytes({0xDE, 0x42})}, std::nullopt},
      {"NUL", {3, 1, 0x0409, 1, Bytes({0x00, 'A', 0x00, 0x00})}, std::nullopt},
      {"Macintosh Roman, ASCII", {1, 0, 0, 1, "Osaka"}, "Osaka"},
      {"Macintosh Roman beyond ASCII", {1, 0, 0, 1, "Caf\x8E"}, std::nullopt},
      {"Macintosh Japanese", {1, 1, 11, 1, "\x83\x53"}, std::nullopt},
      {"Windows Shift-JIS", {3, 2, 0x0411, 1, Bytes({0x83, 0x53})}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameRecordText(c.record), c.text) << c.what;
  }
}

// Writes each UTF-16 unit with its high byte first, the order NameRecordText reads: U+30B4 becomes
// 30 B4.
NameRecord Windows(std::uint16_t language, std::uint16_t nameId, const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return {3, 1, language, nameId, bytes};
}

TEST(RankFaceNames, TypographicFirstEnglishFirstThenTheUsersLanguageEachOnce) {
  const std::vector<NameRecord> records = {
      Windows(0x0411, 1, u"游ゴシック Light"),
      Windows(0x0409, 4, u"Yu Gothic Light"),  // the full name: neither family nor style
      Windows(0x0409, 1, u"Yu Gothic Light"),
      Windows(0x0411, 16, u"游ゴシック"),
      Windows(0x0407, 16, u"Yu Gotik"),          // German, before Japanese in the table
      Windows(0x0409, 16, u"Yu Gothic"),
      {1, 0, 0, 1, "YU GOTHIC LIGHT"},            // the same name in other capitals
      Windows(0x0409, 1, u""),
      Windows(0x0409, 2, u"Regular"),
      Windows(0x0409, 17, u"Light"),
      Windows(0x0411, 17, u"細字"),
  };
  // Name id 16 ranks before id 1, and within each id English comes first, then the language passed
  // in, then the rest. The English id 16 record therefore leads although it stands last of the
  // three. The empty name is dropped, and so is the one in capitals, which differs from an earlier
  // name only by case.
  const FaceNames names = RankFaceNames(records, 0x0411);
  EXPECT_EQ(names.families,
            (std::vector<std::string>{"Yu Gothic", "游ゴシック", "Yu Gotik", "Yu Gothic Light", "游ゴシック Light"}));
  EXPECT_EQ(names.styles, (std::vector<std::string>{"Light", "細字", "Regular"}));
  // The typographic pair first, then the family with its subfamily.
  ASSERT_FALSE(names.styledNames.empty());
  EXPECT_EQ(names.styledNames.front(), "Yu Gothic Light");
  // The German family has no style in its own language and is paired with the English one. Names
  // of id 1 go with the style of id 2, which gives "Yu Gothic Light Regular".
  for (const char* styled : {"游ゴシック 細字", "Yu Gotik Light", "Yu Gothic Light Regular", "游ゴシック Light Regular"}) {
    EXPECT_NE(std::find(names.styledNames.begin(), names.styledNames.end(), styled), names.styledNames.end()) << styled;
  }
  EXPECT_EQ(std::find(names.styledNames.begin(), names.styledNames.end(), "Yu Gothic Regular"), names.styledNames.end())
      << "a typographic family goes with a typographic style only";
  // Without a user's language, the others keep the table's order.
  EXPECT_EQ(RankFaceNames(records, 0).families,
            (std::vector<std::string>{"Yu Gothic", "游ゴシック", "Yu Gotik", "Yu Gothic Light", "游ゴシック Light"}));
  // Here German moves ahead of Japanese. The call with 0 cannot show the effect of the language,
  // since the table already has Japanese first.
  EXPECT_EQ(RankFaceNames(records, 0x0407).families,
            (std::vector<std::string>{"Yu Gothic", "Yu Gotik", "游ゴシック", "Yu Gothic Light", "游ゴシック Light"}));
}

TEST(RankFaceNames, AFaceWithoutTypographicNamesPairsItsFamilyAndStyle) {
  // With only ids 1 and 2 present, these are the face's sole family and style, and exactly one
  // combined name results.
  const FaceNames names = RankFaceNames({Windows(0x0409, 1, u"DejaVu Sans"), Windows(0x0409, 2, u"Bold")}, 0);
  EXPECT_EQ(names.families, (std::vector<std::string>{"DejaVu Sans"}));
  EXPECT_EQ(names.styledNames, (std::vector<std::string>{"DejaVu Sans Bold"}));
}

}  // namespace
}  // namespace tilemo
