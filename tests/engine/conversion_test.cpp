#include "request/convert_request.h"

#include <gtest/gtest.h>

#include <tuple>

#include "files/font_file_error.h"
#include "font_builder.h"
#include "request/status_messages.h"
#include "sources/by_encoding/source_by_encoding.h"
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
      // A cell the front end could not write in code page 932 (an emoji turned into '?'): each
      // cell is checked for being there, then for being whole, and both before the font.
      {"ink cell not whole", {kA, "??", ".", font, false, true}, Refused(messages::kForegroundOutsideCp932)},
      {"blank cell not whole", {kA, "#", "?", font, true, false}, Refused(messages::kBackgroundOutsideCp932)},
      {"empty source beats cells not whole", {"", "?", "?", font, false, false}, Refused(messages::kNoSourceText)},
      {"half-width source beats cells not whole", {kA + "1", "?", "?", font, false, false},
       Refused(messages::kNotFullWidth)},
      {"empty ink cell beats a blank cell not whole", {kA, "", "?", font, true, false},
       Refused(messages::kNoForeground)},
      {"ink cell not whole beats an empty blank cell", {kA, "?", "", font, false, true},
       Refused(messages::kForegroundOutsideCp932)},
      {"cell not whole beats no font", {kA, "#", "?", kNoFont, true, false},
       Refused(messages::kBackgroundOutsideCp932)},
      {"a '?' typed as a cell is whole", {kA, "?", ".", font}, Drawn(Art({"#......#", ".######."}, "?", "."))},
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

// A Unicode font of one row: kana with and without their marks, the voiced sound mark alone,
// and stand-in boxes for the zero width joiner and the emoji selector, as unifont has them.
testing::TestFont UnicodeKana() {
  testing::TestFont font;
  font.ascent = 1;
  font.descent = 0;
  font.glyphs = {{0x3042, 0, 0, 3, {"###"}},    // あ
                 {0x3044, 0, 0, 3, {"#.#"}},    // い
                 {0x304B, 0, 0, 3, {"#.."}},    // か
                 {0x304C, 0, 0, 3, {"##."}},    // が
                 {0x306F, 0, 0, 3, {"..#"}},    // は
                 {0x3071, 0, 0, 3, {".##"}},    // ぱ
                 {0x3099, 0, 0, 3, {".#."}},    // the voiced sound mark, alone
                 {0x2764, 0, 0, 3, {"#.#"}},    // ❤
                 {0x200D, 0, 0, 4, {"####"}},   // zero width joiner
                 {0xFE0F, 0, 0, 4, {"####"}}};  // variation selector 16
  return font;
}

struct Utf8Drawn {
  ConversionOutcome outcome;
  std::string art;
};

// Draws UTF-8 text from UnicodeKana with # and . (or the cells given), LF line ends, as laid out.
Utf8Drawn DrawUtf8(const std::string& text, const ArtLayout& layout = testing::OnePiece("\n"),
                   const char* foreground = "#", const char* background = ".") {
  StringByteSource font(testing::MakeBdf(UnicodeKana()));
  SourceByEncoding source({{&font, "kana.bdf"}});
  StringSink sink;
  const ConversionOutcome outcome = DrawArt({text, foreground, background, TextForm::kUtf8, &source}, layout, sink);
  return {outcome, sink.text};
}

const std::string kZwj = "\xe2\x80\x8d";       // zero width joiner
const std::string kVs16 = "\xef\xb8\x8f";      // variation selector 16: shown as an emoji
const std::string kVoiced = "\xe3\x82\x99";    // combining voiced sound mark
const std::string kSemiVoiced = "\xe3\x82\x9a";

TEST(Utf8Conversion, PairsComposeAndIgnorablesDrawNothingWhereverTheFontHasThem) {
  const struct {
    const char* what;
    std::string text;
    std::string art;
    std::vector<std::size_t> leftOut;
  } cases[] = {
      {"か and the voiced mark: が", "\xe3\x81\x8b" + kVoiced, "##.\n", {}},
      {"は and the semi-voiced mark: ぱ", "\xe3\x81\xaf" + kSemiVoiced, ".##\n", {}},
      {"a joiner the font has a box for", "\xe3\x81\x82" + kZwj + "\xe3\x81\x84", "####.#\n", {}},
      {"an emoji selector the font has a box for", "\xe2\x9d\xa4" + kVs16, "#.#\n", {}},
      {"a byte order mark", "\xef\xbb\xbf\xe3\x81\x82", "###\n", {}},
      {"a joiner keeps the mark apart, and goes", "\xe3\x81\x8b" + kZwj + kVoiced, "#...#.\n", {}},
      {"places count the characters as typed", "\xe3\x81\x86" + kZwj + "\xe3\x81\x8b" + kVoiced + "\xe3\x81\x86",
       "##.\n", {0, 4}},
      {"a composed character the font lacks is one left out", "\xe3\x81\x82\xe3\x81\x95" + kVoiced, "###\n", {1}},
  };
  for (const auto& c : cases) {
    const Utf8Drawn drawn = DrawUtf8(c.text);
    EXPECT_TRUE(drawn.outcome.artWritten()) << c.what;
    EXPECT_EQ(drawn.art, c.art) << c.what;
    EXPECT_EQ(drawn.outcome.leftOut, c.leftOut) << c.what;
  }
}

TEST(Utf8Conversion, TextOfIgnorablesOnlyIsNoText) {
  EXPECT_EQ(DrawUtf8(kZwj + kVs16).outcome.refusal, Refusal::kNoText);
  EXPECT_EQ(DrawUtf8(kZwj, testing::OnePiece("\n"), "", "").outcome.refusal, Refusal::kNoText)
      << "checked first, as an empty text is";
  EXPECT_EQ(DrawUtf8(kZwj + "\xe3\x81\x86").outcome.refusal, Refusal::kNotInFont);
}

// Pieces as the limits say, "|" and LF between two, rows ending in LF.
ArtLayout Utf8Pieces(PieceLimits limits) {
  ArtLayout layout = testing::OnePiece("\n");
  layout.pieceSeparator = "|\n";
  layout.limits = std::move(limits);
  return layout;
}

TEST(Utf8Conversion, PiecesCountTheCharactersAsDrawn) {
  // A composed pair is one character of --wrap.
  EXPECT_EQ(DrawUtf8("\xe3\x81\x8b" + kVoiced + "\xe3\x81\x84", Utf8Pieces({1, 0, {}})).art, "##.\n|\n#.#\n");
  // Forced starts are typed places: the page's second line "いあ" starts after あ and a joiner.
  EXPECT_EQ(DrawUtf8("\xe3\x81\x82" + kZwj + "\xe3\x81\x84\xe3\x81\x82", Utf8Pieces({0, 0, {0, 2}})).art,
            "###\n|\n#.####\n");
  // Nothing composes across a forced start: the lines "か" and a voiced mark.
  EXPECT_EQ(DrawUtf8("\xe3\x81\x8b" + kVoiced, Utf8Pieces({0, 0, {0, 1}})).art, "#..\n|\n.#.\n");
}

TEST(Utf8Conversion, TheOutcomeNamesEachLeftOutCharacterByItsLineAndPlaceAndGivesTheArtsSize) {
  // Two lines, "うあ" and "さ゛い" (さ and the voiced mark: ざ, which the font lacks), then "か": each missing
  // character by its line, its place there as typed, and itself as it was looked up.
  const std::string text = "\xe3\x81\x86\xe3\x81\x82" "\xe3\x81\x95" + kVoiced + "\xe3\x81\x84" "\xe3\x81\x8b";
  const Utf8Drawn drawn = DrawUtf8(text, Utf8Pieces({0, 0, {0, 2, 5}}));
  ASSERT_TRUE(drawn.outcome.artWritten());
  EXPECT_EQ(drawn.art, "###\n|\n#.#\n|\n#..\n");
  ASSERT_EQ(drawn.outcome.leftOutByLine.size(), 2u);
  const LeftOutCharacter& u = drawn.outcome.leftOutByLine[0];
  const LeftOutCharacter& za = drawn.outcome.leftOutByLine[1];
  EXPECT_EQ(std::make_tuple(u.line, u.place, u.text), std::make_tuple(0u, 0u, std::string("\xe3\x81\x86")));
  EXPECT_EQ(std::make_tuple(za.line, za.place, za.text), std::make_tuple(1u, 0u, std::string("\xe3\x81\x96")));
  // Three blocks of one row, three pixels (cells) across.
  const ArtSize& size = drawn.outcome.size;
  EXPECT_EQ(std::vector<std::size_t>({size.blocks, size.textRows, size.cellsAcross, size.pixelRows, size.pixelsAcross}),
            std::vector<std::size_t>({3, 3, 3, 3, 3}));
}

TEST(Utf8Conversion, PackedArtIsMeasuredInItsCharacters) {
  ArtLayout layout = testing::OnePiece("\n");
  layout.shape.packing = Packing::kQuad;
  // あい: six pixels across, one row: three quadrant characters, one text row.
  const Utf8Drawn drawn = DrawUtf8("\xe3\x81\x82\xe3\x81\x84", layout);
  EXPECT_EQ(drawn.art, "\xe2\x96\x80\xe2\x96\x80\xe2\x96\x9d\n");  // ▀▀▝: ####.#
  const ArtSize& size = drawn.outcome.size;
  EXPECT_EQ(std::vector<std::size_t>({size.textRows, size.cellsAcross, size.pixelRows, size.pixelsAcross}),
            std::vector<std::size_t>({1, 3, 1, 6}));
}

// Keeps the pixel rows handed out: each block's size, and each row as levels ('.' blank, '#'
// ink) and drawers (the typed place of each inked pixel's character, '.' for none).
struct HeldPixels : PixelRowSink {
  void BeginBlock(std::size_t width, std::size_t height) override {
    blocks.push_back({width, height});
  }
  void Row(const std::uint8_t* levels, const std::uint32_t* drawnBy, std::size_t width) override {
    std::string row;
    for (std::size_t i = 0; i < width; ++i) {
      row += levels[i] >= kInkLevel ? '#' : '.';
      row += drawnBy[i] == kNoDrawer ? '.' : static_cast<char>('0' + drawnBy[i]);
    }
    rows.push_back(row);
  }
  std::vector<std::pair<std::size_t, std::size_t>> blocks;
  std::vector<std::string> rows;
};

TEST(Utf8Conversion, PixelRowsGoOutAsTheArtHasThemEachPixelWithItsTypedCharacter) {
  // か and the voiced mark (typed places 0 and 1) drawn as が, then あ at typed place 2, in
  // blocks of one character; trimmed, the blocks lose their blank columns in the pixels too.
  StringByteSource font(testing::MakeBdf(UnicodeKana()));
  SourceByEncoding source({{&font, "kana.bdf"}});
  const std::string text = "\xe3\x81\x8b" + kVoiced + "\xe3\x81\x82";
  ArtLayout layout = Utf8Pieces({1, 0, {}});
  layout.shape.trim = true;
  StringSink sink;
  HeldPixels pixels;
  Converter converter;
  const ConversionOutcome outcome =
      converter.Draw({text, "#", ".", TextForm::kUtf8, &source}, layout, sink, &pixels);
  ASSERT_TRUE(outcome.artWritten());
  EXPECT_EQ(sink.text, "##\n|\n###\n");
  EXPECT_EQ(pixels.blocks, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 1}, {3, 1}}));
  EXPECT_EQ(pixels.rows, (std::vector<std::string>{"#0#0", "#2#2#2"}));
}

TEST(Utf8Conversion, AmbiguousCellsTakeTwoColumnsWhereTheTerminalDrawsThemWide) {
  // あ, い and あ are 3 cells each; ■ and □ are East Asian Ambiguous.
  const std::string text = "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x82";
  PieceLimits narrow{0, 6, {}};
  PieceLimits wide{0, 6, {}};
  wide.ambiguous = AmbiguousWidth::kWide;
  const std::string fg = "\xe2\x96\xa0";
  const std::string bg = "\xe2\x96\xa1";
  const std::string a = fg + fg + fg;
  const std::string i = fg + bg + fg;
  EXPECT_EQ(DrawUtf8(text, Utf8Pieces(narrow), fg.c_str(), bg.c_str()).art, a + i + "\n|\n" + a + "\n");
  EXPECT_EQ(DrawUtf8(text, Utf8Pieces(wide), fg.c_str(), bg.c_str()).art,
            a + "\n|\n" + i + "\n|\n" + a + "\n");
  // Cells that are narrow anyway are counted alike either way.
  EXPECT_EQ(DrawUtf8(text, Utf8Pieces(wide)).art, "####.#\n|\n###\n");
}

TEST(FontPath, PutsTheFolderPrefixBeforeTheName) {
  // As the dialog opens a font list entry: the folder prefix followed directly by the entry.
  EXPECT_EQ((std::string("./font/") + FilePath("jiskan16.bdf")).bytes(), "./font/jiskan16.bdf");
  EXPECT_EQ((std::string("./font/") + FilePath("\x93\xfa\x96\x7b.bdf")).bytes(), "./font/\x93\xfa\x96\x7b.bdf");
}

}  // namespace
}  // namespace tilemo
