#include "request/convert_request.h"

#include <gtest/gtest.h>

#include "files/font_file_error.h"
#include "request/status_messages.h"
#include "sources/by_name/named_source.h"
#include "test_support.h"

namespace tilemo {
namespace {

using testing::Art;
using testing::Font;
using testing::Glyph;

// A scratch folder holding font/test.bdf with あ (8 wide) and い (12 wide), made current.
class ConversionTest : public ::testing::Test {
 protected:
  ConversionTest() {
    testing::MakeDir(dir_.path() + "/font");
    testing::WriteFile(dir_.path() + "/font/test.bdf",
                       Font({Glyph("2422", 8, {"81", "7e"}), Glyph("2424", 12, {"fff0", "8010"})}));
  }
  testing::ScratchDir dir_;
  testing::CurrentDir inDir_{dir_.path()};
};

const std::string kA = "\x82\xa0";  // あ
const std::string kI = "\x82\xa2";  // い
const std::string kU = "\x82\xa4";  // う, not in the font

std::optional<FilePath> Entry(const char* name) { return testing::FontEntry(name); }
const std::optional<FilePath> kNoFont;

// What a request should come to: a status and no art, or the art with its left-out characters.
struct Expected {
  std::string status;
  std::string art;
  std::vector<std::size_t> leftOut = {};
};
Expected Refused(const char* status) { return {status, ""}; }
Expected Drawn(std::string art, std::vector<std::size_t> leftOut = {}) {
  return {"", std::move(art), std::move(leftOut)};
}

void ExpectOutcome(const testing::Conversion& got, const Expected& expected, const char* what) {
  EXPECT_EQ(got.outcome.artWritten(), expected.status.empty()) << what;
  EXPECT_EQ(StatusMessage(got.outcome.refusal), expected.status) << what;
  EXPECT_EQ(got.art, expected.art) << what;
  EXPECT_EQ(got.outcome.leftOut, expected.leftOut) << what;
}

TEST_F(ConversionTest, ChecksInAFixedOrderAndReportsTheFirstProblem) {
  const std::optional<FilePath> font = Entry("test.bdf");
  const struct {
    const char* what;
    ConvertRequest request;
    Expected expected;
  } cases[] = {
      {"all empty", {"", "", "", kNoFont}, Refused(messages::kNoSourceText)},
      {"empty source, the rest filled", {"", "#", ".", font}, Refused(messages::kNoSourceText)},
      {"half-width digit beats empty foreground", {kA + "1", "", "", font},
       Refused(messages::kNotFullWidth)},
      {"half-width only", {"abc", "#", ".", font}, Refused(messages::kNotFullWidth)},
      {"both cells empty: the foreground is named first", {kA, "", "", font},
       Refused(messages::kNoForeground)},
      {"empty foreground", {kA, "", ".", font}, Refused(messages::kNoForeground)},
      {"empty background", {kA, "#", "", font}, Refused(messages::kNoBackground)},
      {"no font selected", {kA, "#", ".", kNoFont}, Refused(messages::kNoFontSelected)},
      {"first character not in the font", {kU + kA, "#", ".", font},
       Refused(messages::kCharacterNotInFont)},
      {"success", {kA + kI, "#", ".", font}, Drawn(Art({"#......#############", ".######.#..........#"}))},
      {"a half-width space is a cell", {kA, " ", ".", font}, Drawn(Art({"#......#", ".######."}, " ", "."))},
      {"cells of different lengths", {kA, "###", ".", font},
       Drawn(Art({"#......#", ".######."}, "###", "."))},
      {"a character left out is reported", {kA + kU + kA, "#", ".", font},
       Drawn(Art({"#......##......#", ".######..######."}), {1})},
      {"a font of its own path needs no list entry", {kA, "#", ".", FilePath("font/test.bdf")},
       Drawn(Art({"#......#", ".######."}))},
  };
  for (const auto& c : cases) ExpectOutcome(testing::Convert(c.request), c.expected, c.what);
}

TEST_F(ConversionTest, SameRequestTwiceReadsTheFontAgain) {
  const ConvertRequest request{kA, "#", ".", Entry("test.bdf")};
  testing::Convert(request);
  testing::WriteFile("font/test.bdf", Font({Glyph("2422", 8, {"ff"})}));
  EXPECT_EQ(testing::Convert(request).art, Art({"########"}));
  EXPECT_EQ(request.sourceText, kA);  // the request keeps the text as typed
}

TEST_F(ConversionTest, FontFileErrorsNameThePathAsOpenedAndWriteNothing) {
  testing::MakeDir("elsewhere");
  const struct {
    FilePath font;
    const char* text;
  } cases[] = {
      {*Entry("gone.bdf"), "./font/gone.bdf was not found."},
      {std::string() + FilePath("test.bdf"), "test.bdf was not found."},
      {FilePath("elsewhere/gone.bdf"), "elsewhere/gone.bdf was not found."},
  };
  for (const auto& c : cases) {
    StringSink sink;
    try {
      RunConversion({kA, "#", ".", c.font}, sink);
      ADD_FAILURE() << "no error raised for " << c.text;
    } catch (const FontFileError& error) {
      EXPECT_EQ(error.cause(), FileErrorCause::kFileNotFound);
      EXPECT_STREQ(error.what(), c.text);
    }
    EXPECT_EQ(sink.text, "");
  }
}

// Draws code page 932 text from a font list entry as the request does, laid out as given.
ConversionOutcome DrawNamed(const std::string& text, const char* font, const ArtLayout& layout, ArtSink& sink) {
  NamedSource source(*Entry(font));
  return DrawArt({text, "#", ".", TextForm::kShiftJisFullWidth, &source}, layout, sink);
}

// A layout of pieces of `perPiece` characters, each row ending in CR LF, as the request's art.
ArtLayout EveryCharacters(std::size_t perPiece) {
  ArtLayout layout = testing::OnePiece("\r\n");
  layout.pieceSeparator = "\r\n";
  layout.limits.characters = perPiece;
  return layout;
}

TEST_F(ConversionTest, LinesEndAsTheCallerAsks) {
  StringSink sink;
  EXPECT_TRUE(DrawNamed(kA, "test.bdf", testing::OnePiece("\n"), sink).artWritten());
  EXPECT_EQ(sink.text, "#......#\n.######.\n");
}

// Each piece drawn alone, for comparison: the art of one conversion per piece.
std::string PieceByPiece(const std::vector<std::string>& pieces, const std::optional<FilePath>& font) {
  std::string art;
  for (const std::string& piece : pieces) {
    if (!art.empty()) art += "\r\n";
    art += testing::Convert({piece, "#", ".", font}).art;
  }
  return art;
}

TEST_F(ConversionTest, PiecesAreDrawnAsIfEachWereAlone) {
  // In sensitive.bdf い has no BBX line: alone it keeps its whole byte, after あ's block it
  // would take あ's width of 4. A line naming two glyphs at once makes the order matter too.
  testing::WriteFile("font/sensitive.bdf", "STARTCHAR 2422\nBBX 4 1 0 0\nBITMAP\nf0\nENDCHAR\n"
                                           "STARTCHAR 2424\nBITMAP\nff\nENDCHAR\n");
  testing::WriteFile("font/two-names.bdf", "STARTCHAR 2424 STARTCHAR 2422\nBBX 8 1 0 0\nBITMAP\n0f\nENDCHAR\n"
                                           "STARTCHAR 2422\nBBX 8 1 0 0\nBITMAP\nf0\nENDCHAR\n");
  const struct {
    const char* what;
    const char* font;
    std::string text;
    std::size_t perPiece;
    std::vector<std::string> pieces;
  } cases[] = {
      {"one scan serves every piece", "test.bdf", kA + kI + kA + kU + kI, 2, {kA + kI, kA + kU, kI}},
      {"a glyph without its own width", "sensitive.bdf", kA + kI, 1, {kA, kI}},
      {"a line naming two wanted glyphs", "two-names.bdf", kI + kA + kA, 2, {kI + kA, kA}},
  };
  for (const auto& c : cases) {
    StringSink sink;
    const ConversionOutcome outcome = DrawNamed(c.text, c.font, EveryCharacters(c.perPiece), sink);
    EXPECT_TRUE(outcome.artWritten()) << c.what;
    EXPECT_EQ(sink.text, PieceByPiece(c.pieces, Entry(c.font))) << c.what;
  }
  // The left-out characters are counted in the whole text.
  StringSink sink;
  EXPECT_EQ(DrawNamed(kA + kI + kA + kU + kI, "test.bdf", EveryCharacters(2), sink).leftOut,
            std::vector<std::size_t>{3});
}

TEST_F(ConversionTest, APieceWithoutItsFirstCharacterRefusesTheWholeText) {
  StringSink sink;
  const ConversionOutcome outcome = DrawNamed(kA + kI + kU + kA, "test.bdf", EveryCharacters(2), sink);
  EXPECT_FALSE(outcome.artWritten());
  EXPECT_STREQ(StatusMessage(outcome.refusal), messages::kCharacterNotInFont);
  EXPECT_EQ(sink.text, "");
}

TEST(FontPath, PutsTheFolderPrefixBeforeTheName) {
  // As the dialog opens a font list entry: the folder prefix followed directly by the entry.
  EXPECT_EQ((std::string("./font/") + FilePath("jiskan16.bdf")).bytes(), "./font/jiskan16.bdf");
  EXPECT_EQ((std::string("./font/") + FilePath("\x93\xfa\x96\x7b.bdf")).bytes(), "./font/\x93\xfa\x96\x7b.bdf");
}

}  // namespace
}  // namespace tilemo
