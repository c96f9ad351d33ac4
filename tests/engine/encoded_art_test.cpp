#include "layout/encoded_art.h"

#include <gtest/gtest.h>

#include <memory>

#include "font_builder.h"
#include "fonts/font_format_error.h"

namespace tilemo {
namespace {

using testing::TestFont;

// Draws with fonts given as bytes, each named after its place in the list.
struct Drawn {
  EncodedArtOutcome outcome;
  std::string art;
};

Drawn Draw(const std::string& text, const std::vector<std::string>& fonts, ArtFormat format = {}) {
  if (format.lineEnd == ArtFormat().lineEnd) format.lineEnd = "\n";
  std::vector<std::unique_ptr<StringByteSource>> sources;
  std::vector<FontInput> inputs;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    sources.push_back(std::make_unique<StringByteSource>(fonts[i]));
    inputs.push_back({sources.back().get(), "font" + std::to_string(i + 1)});
  }
  StringSink sink;
  MemoryBudget budget(64 << 20);
  Drawn drawn;
  drawn.outcome = DrawByEncodingFrom(text, inputs, "#", ".", format, sink, budget);
  drawn.art = sink.text;
  return drawn;
}

TestFont Latin() {
  TestFont font;
  font.registry = "ISO8859";
  font.ascent = 2;
  font.descent = 1;
  font.glyphs = {{'A', 0, 0, 2, {"#", "#"}}, {'g', 0, -1, 2, {"#", "#"}}, {0xA5, 0, 0, 2, {"#."}}};
  return font;
}

TestFont Jis() {
  TestFont font;
  font.registry = "JISX0208.1983";
  font.encoding = "0";
  font.ascent = 3;
  font.descent = 0;
  font.glyphs = {{0x2422, 0, 0, 3, {"###", "###", "###"}},   // あ
                 {0x2141, 0, 1, 3, {"#.#"}},                  // ～
                 {0x2341, 0, 0, 3, {"#.#", "#.#", "#.#"}}};   // Ａ
  return font;
}

TEST(DrawByEncoding, EachCharacterFromTheFirstFontThatHasItOnOneBaseline) {
  // The JIS font has no A: it comes from the Latin font; the line spans the JIS font's ascent
  // and the Latin font's descent.
  const Drawn drawn = Draw("あAg", {testing::MakePcf(Jis()), testing::MakeBdf(Latin())});
  EXPECT_TRUE(drawn.outcome.artWritten);
  EXPECT_TRUE(drawn.outcome.leftOut.empty());
  EXPECT_EQ(drawn.art,
            "###....\n"
            "####...\n"
            "####.#.\n"
            ".....#.\n");
  // In the other order the Latin font has neither あ nor Ａ; the JIS font gives them.
  EXPECT_EQ(Draw("Aあ", {testing::MakeBdf(Latin()), testing::MakePcf(Jis())}).art,
            "..###\n#.###\n#.###\n.....\n");
}

TEST(DrawByEncoding, JisFontsAnswerBothUnicodeConventions) {
  // FULLWIDTH TILDE (code page 932's form) and WAVE DASH (EUC-JP's) are the same JIS character.
  const std::string jis = testing::MakeBdf(Jis());
  EXPECT_EQ(Draw("～", {jis}).art, "...\n#.#\n...\n");
  EXPECT_EQ(Draw("〜", {jis}).art, "...\n#.#\n...\n");
  EXPECT_EQ(Draw("〜～", {jis}).art, "......\n#.##.#\n......\n");
}

TEST(DrawByEncoding, CharactersWithoutAGlyphAreLeftOutAndReported) {
  const std::string jis = testing::MakeBdf(Jis());
  const Drawn someMissing = Draw("xあ\xff" "y", {jis});
  EXPECT_TRUE(someMissing.outcome.artWritten);
  EXPECT_EQ(someMissing.outcome.leftOut, (std::vector<std::size_t>{0, 2, 3})) << "malformed UTF-8 too";
  EXPECT_EQ(someMissing.art, "###\n###\n###\n");

  const Drawn noneDrawn = Draw("xyz", {jis});
  EXPECT_FALSE(noneDrawn.outcome.artWritten);
  EXPECT_EQ(noneDrawn.art, "") << "nothing is written";
  EXPECT_FALSE(Draw("", {jis}).outcome.artWritten);
}

TEST(DrawByEncoding, PiecesAreLaidOutAloneAtTheLinesHeight) {
  const std::vector<std::string> fonts = {testing::MakeBdf(Jis()), testing::MakeBdf(Latin())};
  ArtFormat everyTwo;
  everyTwo.pieceCharacters = 2;
  everyTwo.pieceSeparator = "|\n";
  // The second piece starts at column 0 and is as tall as the whole line (the Latin descent).
  EXPECT_EQ(Draw("あAあ", fonts, everyTwo).art,
            "###..\n####.\n####.\n.....\n|\n###\n###\n###\n...\n");

  ArtFormat eachAlone;
  eachAlone.pieceCharacters = 1;
  eachAlone.pieceSeparator = "|\n";
  const Drawn skipped = Draw("あxあ", fonts, eachAlone);
  EXPECT_EQ(skipped.art, "###\n###\n###\n...\n|\n###\n###\n###\n...\n") << "x's piece draws nothing";
  EXPECT_EQ(skipped.outcome.leftOut, (std::vector<std::size_t>{1}));

  // The caller chooses from each character's share of the first row; a character left out has none.
  ArtFormat chosen;
  chosen.pieceSeparator = "|\n";
  std::vector<std::string> shares;
  chosen.choosePieces = [&](std::size_t count, const std::function<std::string_view(std::size_t)>& firstLineOf) {
    for (std::size_t i = 0; i < count; ++i) shares.emplace_back(firstLineOf(i));
    return std::vector<std::size_t>{0, 2};
  };
  EXPECT_EQ(Draw("あxA", fonts, chosen).art, "###\n###\n###\n...\n|\n..\n#.\n#.\n..\n");
  EXPECT_EQ(shares, (std::vector<std::string>{"###", "", ".."}));
}

TEST(DrawByEncoding, AFontOfAnUnreadCharacterSetIsRefusedByName) {
  TestFont korean = Jis();
  korean.registry = "KSC5601.1987";
  try {
    Draw("あ", {testing::MakeBdf(Jis()), testing::MakeBdf(korean)});
    ADD_FAILURE() << "no error";
  } catch (const FontFormatError& error) {
    EXPECT_EQ(std::string(error.what()),
              "font2: the character set KSC5601.1987-0 is none of ISO10646, JISX0208, JISC6226, JISX0201, "
              "JISX0212, ISO8859-1, ISO646.1991-IRV");
  }
}

TEST(DrawByEncoding, JisX0201FontsHoldYenAndOverlineWhereAsciiHasBackslashAndTilde) {
  TestFont roman;
  roman.registry = "JISX0201.1976";
  roman.encoding = "0";
  roman.ascent = 1;
  roman.descent = 0;
  roman.glyphs = {{0x5C, 0, 0, 1, {"#"}}, {0x7E, 0, 0, 1, {"#"}}, {0xB1, 0, 0, 1, {"#"}}};
  const Drawn drawn = Draw("¥‾ｱ\\~", {testing::MakeBdf(roman)});
  EXPECT_EQ(drawn.art, "###\n");
  EXPECT_EQ(drawn.outcome.leftOut, (std::vector<std::size_t>{3, 4}));
}

TEST(DrawByEncoding, SupplementaryKanjiAndAsciiFontsAnswerTheirOwnCodes) {
  // 丂 and ¡ are JIS X 0212 (0x3021, 0x2242), which JIS X 0208 lacks; A is ASCII's 0x41 in an
  // ISO646-IRV font, which has nothing beyond 0x7F.
  TestFont supplementary;
  supplementary.registry = "JISX0212.1990";
  supplementary.encoding = "0";
  supplementary.ascent = 1;
  supplementary.descent = 0;
  supplementary.glyphs = {{0x3021, 0, 0, 2, {"#."}}, {0x2242, 0, 0, 2, {".#"}}};
  TestFont ascii;
  ascii.registry = "ISO646.1991";
  ascii.encoding = "IRV";
  ascii.ascent = 1;
  ascii.descent = 0;
  ascii.glyphs = {{0x41, 0, 0, 1, {"#"}}, {0x7E, 0, 0, 1, {"#"}}};
  const Drawn drawn = Draw("丂¡A~é漢", {testing::MakePcf(supplementary), testing::MakeBdf(ascii)});
  EXPECT_EQ(drawn.art, "#..###\n");
  EXPECT_EQ(drawn.outcome.leftOut, (std::vector<std::size_t>{4, 5}));
}

}  // namespace
}  // namespace tilemo
