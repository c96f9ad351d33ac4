#include "sources/by_encoding/source_by_encoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/conversion.h"
#include "core/pieces.h"
#include "engine_draw.h"
#include "font_builder.h"
#include "files/font_format_error.h"

namespace tilemo {
namespace {

using testing::GzipStored;
using testing::MakeBdf;
using testing::MakePcf;
using testing::TestFont;
using testing::TestGlyph;

// Fonts given as bytes, each named after its place in the list, as one source.
class FontsInMemory {
 public:
  explicit FontsInMemory(const std::vector<std::string>& fonts) {
    std::vector<FontInput> inputs;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      files_.push_back(std::make_unique<StringByteSource>(fonts[i]));
      inputs.push_back({files_.back().get(), "font" + std::to_string(i + 1)});
    }
    source_.emplace(std::move(inputs));
  }
  SourceByEncoding& source() { return *source_; }

 private:
  std::vector<std::unique_ptr<StringByteSource>> files_;
  std::optional<SourceByEncoding> source_;
};

struct Drawn {
  ConversionOutcome outcome;
  std::string art;
};

// Draws with fonts given as bytes, in one piece with LF line ends unless the layout says otherwise.
Drawn Draw(const std::string& text, const std::vector<std::string>& fonts,
           const ArtLayout& layout = testing::OnePiece("\n")) {
  FontsInMemory inMemory(fonts);
  StringSink sink;
  Drawn drawn;
  drawn.outcome = DrawArt({text, "#", ".", TextForm::kUtf8, &inMemory.source()}, layout, sink);
  drawn.art = sink.text;
  return drawn;
}

// Pieces as the limits say, "|" and LF between two, rows ending in LF.
ArtLayout InPieces(PieceLimits limits) {
  ArtLayout layout = testing::OnePiece("\n");
  layout.pieceSeparator = "|\n";
  layout.limits = std::move(limits);
  return layout;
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

TEST(SourceByEncoding, EachCharacterFromTheFirstFontThatHasItOnOneBaseline) {
  // The JIS font has no A: it comes from the Latin font; the line spans the JIS font's ascent
  // and the Latin font's descent.
  const Drawn drawn = Draw("あAg", {testing::MakePcf(Jis()), testing::MakeBdf(Latin())});
  EXPECT_TRUE(drawn.outcome.artWritten());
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

TEST(SourceByEncoding, JisFontsAnswerBothUnicodeConventions) {
  // FULLWIDTH TILDE (code page 932's form) and WAVE DASH (EUC-JP's) are the same JIS character.
  const std::string jis = testing::MakeBdf(Jis());
  EXPECT_EQ(Draw("～", {jis}).art, "...\n#.#\n...\n");
  EXPECT_EQ(Draw("〜", {jis}).art, "...\n#.#\n...\n");
  EXPECT_EQ(Draw("〜～", {jis}).art, "......\n#.##.#\n......\n");
}

TEST(SourceByEncoding, CharactersWithoutAGlyphAreLeftOutAndReported) {
  const std::string jis = testing::MakeBdf(Jis());
  const Drawn someMissing = Draw("xあ\xff" "y", {jis});
  EXPECT_TRUE(someMissing.outcome.artWritten());
  EXPECT_EQ(someMissing.outcome.leftOut, (std::vector<std::size_t>{0, 2, 3})) << "malformed UTF-8 too";
  EXPECT_EQ(someMissing.art, "###\n###\n###\n");

  const Drawn noneDrawn = Draw("xyz", {jis});
  EXPECT_FALSE(noneDrawn.outcome.artWritten());
  EXPECT_EQ(noneDrawn.art, "") << "nothing is written";
  EXPECT_FALSE(Draw("", {jis}).outcome.artWritten());
}

TEST(SourceByEncoding, ASpaceNoFontHasIsBlankPixelsNeverLeftOut) {
  // The JIS fixture is 3 rows tall and has no space of any kind; with an ideographic space of
  // its own (0x2121), 6 pixels wide, that advance is the full width instead of the height.
  TestFont withIdeographicSpace = Jis();
  withIdeographicSpace.glyphs.push_back({0x2121, 0, 0, 6, {"......"}});
  TestFont latinWithSpace = Latin();
  latinWithSpace.glyphs.push_back({' ', 0, 0, 2, {".."}});
  const struct {
    const char* what;
    std::vector<std::string> fonts;
    std::string text;
    std::string art;
  } cases[] = {
      {"a space, half the line's height", {MakeBdf(Jis())}, "あ あ", "###.###\n###.###\n###.###\n"},
      {"the ideographic space, the line's height", {MakeBdf(Jis())}, "あ\u3000あ", "###...###\n###...###\n###...###\n"},
      {"no-break, em and math spaces, half", {MakeBdf(Jis())}, "\u00a0\u2003\u205fあ", "...###\n...###\n...###\n"},
      {"a space, half the ideographic space's advance", {MakeBdf(withIdeographicSpace)}, "あ あ",
       "###...###\n###...###\n###...###\n"},
      {"a line of spaces alone", {MakeBdf(Jis())}, "  ", "..\n..\n..\n"},
      {"a later font's own space comes first", {MakeBdf(Jis()), MakeBdf(latinWithSpace)}, "あ あ",
       "###..###\n###..###\n###..###\n........\n"},
  };
  for (const auto& c : cases) {
    const Drawn drawn = Draw(c.text, c.fonts);
    EXPECT_TRUE(drawn.outcome.artWritten()) << c.what;
    EXPECT_TRUE(drawn.outcome.leftOut.empty()) << c.what;
    EXPECT_EQ(drawn.art, c.art) << c.what;
  }
  // Other characters that show nothing are still left out.
  EXPECT_EQ(Draw("あ\tあ", {MakeBdf(Jis())}).outcome.leftOut, (std::vector<std::size_t>{1}));
}

TEST(SourceByEncoding, PiecesAreLaidOutAloneAtTheLinesHeight) {
  const std::vector<std::string> fonts = {testing::MakeBdf(Jis()), testing::MakeBdf(Latin())};
  // The second piece starts at column 0 and is as tall as the whole line (the Latin descent).
  EXPECT_EQ(Draw("あAあ", fonts, InPieces({2, 0, {}})).art,
            "###..\n####.\n####.\n.....\n|\n###\n###\n###\n...\n");

  const Drawn skipped = Draw("あxあ", fonts, InPieces({1, 0, {}}));
  EXPECT_EQ(skipped.art, "###\n###\n###\n...\n|\n###\n###\n###\n...\n") << "x's piece draws nothing";
  EXPECT_EQ(skipped.outcome.leftOut, (std::vector<std::size_t>{1}));

  // Pieces chosen from each character's share of the rows, by their columns (あ 3, x none,
  // A 2 against a limit of 4) or where the caller says; a character left out has no share.
  const struct {
    const char* what;
    PieceLimits limits;
  } chosen[] = {
      {"by the shares' columns", {0, 4, {}}},
      {"by the caller's starts", {0, 0, {0, 2}}},
  };
  for (const auto& c : chosen) {
    EXPECT_EQ(Draw("あxA", fonts, InPieces(c.limits)).art, "###\n###\n###\n...\n|\n..\n#.\n#.\n..\n") << c.what;
  }
  FontsInMemory inMemory(fonts);
  MemoryBudget budget;
  const std::unique_ptr<GlyphLine> line = inMemory.source().Read("あxA", budget);
  std::vector<std::vector<std::size_t>> shares;
  for (std::size_t i = 0; i < line->characters(); ++i) shares.push_back(ShareColumns(line->RowShares(i), 1, 1));
  EXPECT_EQ(shares, (std::vector<std::vector<std::size_t>>{{3, 3, 3, 3}, {}, {2, 2, 2, 2}}));
}

TEST(SourceByEncoding, RowSharesCountEveryRowWithCellsOfDifferentWidths) {
  // One glyph inside its advance and one whose ink reaches a column past it: with a wide ink
  // cell that column may land in a neighbour's cells, so it counts; with a wide blank cell
  // only the ink in its own cells makes the row narrower.
  TestFont font;
  font.ascent = 2;
  font.descent = 0;
  font.glyphs = {{0x3042, 0, 0, 2, {"#.", "##"}}, {0x3044, 0, 0, 2, {"###", "..."}}};
  FontsInMemory inMemory({testing::MakeBdf(font)});
  MemoryBudget budget;
  const std::unique_ptr<GlyphLine> line = inMemory.source().Read("あい", budget);
  const struct {
    const char* what;
    std::size_t ink;
    std::size_t blank;
    std::vector<std::vector<std::size_t>> rows;
  } cases[] = {
      {"ink wider", 2, 1, {{3, 4}, {5, 2}}},
      {"blank wider", 1, 2, {{3, 2}, {2, 4}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShareColumns(line->RowShares(0), c.ink, c.blank), c.rows[0]) << c.what;
    EXPECT_EQ(ShareColumns(line->RowShares(1), c.ink, c.blank), c.rows[1]) << c.what;
  }
}

TEST(SourceByEncoding, AFontOfAnUnreadCharacterSetIsRefusedByName) {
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

// A font of one-row glyphs in a character set, the glyphs' row on the baseline.
TestFont OneRowFont(const char* registry, const char* encoding, std::vector<TestGlyph> glyphs) {
  TestFont font;
  font.registry = registry;
  font.encoding = encoding;
  font.ascent = 1;
  font.descent = 0;
  font.glyphs = std::move(glyphs);
  return font;
}

TEST(SourceByEncoding, JisX0201FontsHoldYenAndOverlineWhereAsciiHasBackslashAndTilde) {
  const TestFont roman =
      OneRowFont("JISX0201.1976", "0", {{0x5C, 0, 0, 1, {"#"}}, {0x7E, 0, 0, 1, {"#"}}, {0xB1, 0, 0, 1, {"#"}}});
  const Drawn drawn = Draw("¥‾ｱ\\~", {testing::MakeBdf(roman)});
  EXPECT_EQ(drawn.art, "###\n");
  EXPECT_EQ(drawn.outcome.leftOut, (std::vector<std::size_t>{3, 4}));
}

TEST(SourceByEncoding, SupplementaryKanjiAndAsciiFontsAnswerTheirOwnCodes) {
  // 丂 and ¡ are JIS X 0212 (0x3021, 0x2242), which JIS X 0208 lacks; A is ASCII's 0x41 in an
  // ISO646-IRV font, which has nothing beyond 0x7F.
  const TestFont supplementary = OneRowFont("JISX0212.1990", "0", {{0x3021, 0, 0, 2, {"#."}}, {0x2242, 0, 0, 2, {".#"}}});
  const TestFont ascii = OneRowFont("ISO646.1991", "IRV", {{0x41, 0, 0, 1, {"#"}}, {0x7E, 0, 0, 1, {"#"}}});
  const Drawn drawn = Draw("丂¡A~é漢", {testing::MakePcf(supplementary), testing::MakeBdf(ascii)});
  EXPECT_EQ(drawn.art, "#..###\n");
  EXPECT_EQ(drawn.outcome.leftOut, (std::vector<std::size_t>{4, 5}));
}

TEST(SourceByEncoding, FullwidthTildeReachesTheSupplementaryTilde) {
  // 0x2237 is TILDE in JIS X 0212 (jksp16, jksp24); ASCII's ~ is not taken for it.
  const TestFont supplementary = OneRowFont("JISX0212.1990", "0", {{0x2237, 0, 0, 3, {"#.#"}}});
  const Drawn drawn = Draw("～~", {testing::MakeBdf(supplementary)});
  EXPECT_EQ(drawn.art, "#.#\n");
  EXPECT_EQ(drawn.outcome.leftOut, (std::vector<std::size_t>{1}));
}

// Every way a gzip member can fail its checks, as a compressed font of the Latin fixture.
std::vector<std::pair<std::string, std::string>> DamagedMembers(const std::string& font) {
  const std::string good = GzipStored(font);
  std::string changed = good;
  changed[good.size() - 9] ^= 0x01;  // the last byte of the data, after the check sum was taken
  std::string longer = good;
  longer[good.size() - 4] = static_cast<char>(longer[good.size() - 4] + 1);
  std::string secondChanged = GzipStored("\n");
  secondChanged[secondChanged.size() - 9] = '\r';
  // FHCRC set, with a check sum no header has.
  const std::string wrongHeaderSum = good.substr(0, 3) + '\x02' + good.substr(4, 6) + "\x34\x12" + good.substr(10);
  return {
      {"the gzip check sum does not match the data", changed},
      {"the gzip length does not match the data", longer},
      {"the compressed data ends too soon", good.substr(0, good.size() - 3)},
      {"the gzip check sum does not match the data", good + secondChanged},
      {"the compressed data ends too soon", good + GzipStored("\n").substr(0, 12)},
      {"the gzip header's check sum does not match the header", wrongHeaderSum},
  };
}

TEST(SourceByEncoding, ACompressedFontThatFailsItsChecksIsRefusedWhateverTheText) {
  // The font is inflated to its end, every member's trailer checked, even when the glyphs
  // wanted come before the damage or none is wanted at all. Glyphs no text asks for follow,
  // so that the readers' blocks end far before the trailer.
  TestFont large = Latin();
  for (std::uint32_t code = 0x1000; code < 0x1000 + 3000; ++code) large.glyphs.push_back({code, 0, 0, 1, {"#"}});
  for (const std::string& font : {MakeBdf(large), MakePcf(large)}) {
    ASSERT_EQ(Draw("A", {GzipStored(font)}).art, "#.\n#.\n..\n");
    for (const auto& [reason, damaged] : DamagedMembers(font)) {
      for (const std::string text : {"A", "漢", "Ag"}) {
        try {
          Draw(text, {damaged});
          ADD_FAILURE() << reason << ", text " << text << ": no error";
        } catch (const FontFormatError& error) {
          EXPECT_EQ(std::string(error.what()), "font1: " + reason) << text;
        }
      }
    }
  }
}

TEST(SourceByEncoding, ACompressedFontOfTwoMembersDrawsAsItsWhole) {
  // The last member's trailer tells the length of that member alone, far short of the font's.
  for (const std::string& font : {MakeBdf(Latin()), MakePcf(Latin())}) {
    const std::string twoMembers = GzipStored(font.substr(0, font.size() - 20)) + GzipStored(font.substr(font.size() - 20));
    EXPECT_EQ(Draw("Ag", {twoMembers}).art, Draw("Ag", {font}).art);
  }
}

// Counts the bytes a source hands out, over bytes held in memory.
class CountingSource : public SeekableSource {
 public:
  explicit CountingSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t n = bytes_.Read(buffer, capacity);
    read += n;
    return n;
  }
  void Seek(std::uint64_t offset) override { bytes_.Seek(offset); }

  std::size_t read = 0;

 private:
  StringByteSource bytes_;
};

TEST(SourceByEncoding, ManyLinesReadEachFontOnceAndDrawAsEachLineAlone) {
  // A compressed font is inflated once for the run, a plain one is read again only for glyphs
  // no line has asked for yet, and each line's art is what drawing it alone gives.
  const std::vector<std::string> lines = {"A\xe3\x81\x82", "gA", "\xe3\x81\x82\xe3\x81\x82" "A", "Ag\xef\xbd\x9e", "A"};
  for (const bool compressed : {true, false}) {
    const std::string latin = compressed ? GzipStored(MakePcf(Latin())) : MakeBdf(Latin());
    const std::string jis = compressed ? GzipStored(MakePcf(Jis())) : MakeBdf(Jis());
    CountingSource latinFile(latin);
    CountingSource jisFile(jis);
    SourceByEncoding source({{&latinFile, "latin"}, {&jisFile, "jis"}});
    for (int round = 0; round < 20; ++round) {
      // Every third round other cells, which the glyphs' kept cells must not outlast.
      const std::string ink = round % 3 == 2 ? "@@" : "#";
      const std::string blank = round % 3 == 2 ? "-" : ".";
      for (const std::string& line : lines) {
        StringSink sink;
        const ConversionOutcome outcome =
            DrawArt({line, ink, blank, TextForm::kUtf8, &source}, testing::OnePiece("\n"), sink);
        FontsInMemory fresh({latin, jis});
        StringSink aloneSink;
        const ConversionOutcome alone =
            DrawArt({line, ink, blank, TextForm::kUtf8, &fresh.source()}, testing::OnePiece("\n"), aloneSink);
        EXPECT_EQ(outcome.artWritten(), alone.artWritten()) << line;
        EXPECT_EQ(outcome.leftOut, alone.leftOut) << line;
        EXPECT_EQ(sink.text, aloneSink.text) << line << " with " << ink;
      }
    }
    // Each file once, and the few bytes that tell its format; a plain font's glyphs are looked
    // for again only while new characters come.
    if (compressed) {
      EXPECT_LE(latinFile.read, latin.size() + 64) << "compressed";
      EXPECT_LE(jisFile.read, jis.size() + 64) << "compressed";
    } else {
      EXPECT_LE(latinFile.read, 8 * latin.size()) << "plain";
      EXPECT_LE(jisFile.read, 8 * jis.size()) << "plain";
    }
  }
}

// Bytes that come once, in order, as from a pipe: going back is a fault of the reader.
class PipeSource : public SeekableSource {
 public:
  explicit PipeSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t n = bytes_.Read(buffer, capacity);
    read += n;
    return n;
  }
  void Seek(std::uint64_t) override { ADD_FAILURE() << "a pipe was asked to seek"; }
  bool CanSeek() const override { return false; }

  std::size_t read = 0;

 private:
  StringByteSource bytes_;
};

TEST(SourceByEncoding, AFontThatCannotSeekIsReadOnceIntoMemory) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"BDF", MakeBdf(Jis())},
      {"PCF", MakePcf(Jis())},
      {"BDF, gzip", GzipStored(MakeBdf(Jis()))},
      {"PCF, gzip", GzipStored(MakePcf(Jis()))},
  };
  for (const auto& c : cases) {
    PipeSource pipe(c.bytes);
    SourceByEncoding source({{&pipe, "pipe"}});
    for (const std::string line : {"\xe3\x81\x82", "\xef\xbc\xa1\xe3\x81\x82"}) {  // あ, Ａあ
      StringSink sink;
      DrawArt({line, "#", ".", TextForm::kUtf8, &source}, testing::OnePiece("\n"), sink);
      EXPECT_EQ(sink.text, Draw(line, {c.bytes}).art) << c.what;
    }
    EXPECT_EQ(pipe.read, c.bytes.size()) << c.what << ": read whole, once";
  }
}

}  // namespace
}  // namespace tilemo
