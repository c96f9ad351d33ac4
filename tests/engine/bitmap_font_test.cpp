/*
 * Checks that the bitmap font reader gives the same glyphs whatever container the font arrives in,
 * and that damaged fonts end in an exact error message. Fonts are built in memory from one small
 * fixture, written out as BDF or PCF bytes, sometimes gzipped or deliberately damaged, then read
 * back through a helper that supplies the byte source, the memory budget and the wanted codes. The
 * glyphs that come back are turned into rows of '#' and '.' and compared with the fixture's own
 * rows. Bytes are damaged at fixed offsets, so those tests depend on the order of the fixture's
 * glyphs and of the tables in the built PCF.
 */
#include "fonts/bitmap_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "font_builder.h"
#include "test_support.h"
#include "files/font_format_error.h"

namespace tilemo {
namespace {

using testing::GzipRepeated;
using testing::GzipStored;
using testing::MakeBdf;
using testing::MakePcf;
using testing::PcfLayout;
using testing::TestFont;
using testing::TestGlyph;

// Glyphs that test the corners: a descender, a negative offset, a row across two bytes, a row
// across three with padding bits set in the stored form, an empty glyph and a two-byte code.
TestFont Fixture() {
  // Only the glyphs are set here, so the ascent of 12 and descent of 4 that the tests expect are
  // the font builder's defaults. The values before the rows are code, x offset, y offset and
  // advance. Some tests address glyphs by position (A is 0, g is 1, 0x77 is 3), so add new ones at
  // the end.
  TestFont font;
  font.glyphs = {
      {0x41, 1, 0, 8, {"..##..", ".#..#.", "######", "#....#"}},
      {0x67, 0, -2, 6, {".###.", "#...#", ".####", "....#", "####."}},
      {0x6A, -1, -1, 4, {"..#", "..#", "#.#", ".#."}},
      {0x77, 0, 0, 12, {"#.........#", ".#.#...#.#.", "..#.....#.."}},
      {0x20, 0, 0, 5, {}},
      {0x3042, 0, -4, 18, {"#.......#.......#", "........#........", "#################"}},
  };
  return font;
}

std::vector<std::uint32_t> AllCodes(const TestFont& font) {
  std::vector<std::uint32_t> codes;
  for (const TestGlyph& glyph : font.glyphs) codes.push_back(glyph.code);
  // The fixture lists 0x20 after 0x77, so its own order is not ascending. Sorting gives the reader
  // an ascending list, as the lists written out by hand in the other tests are.
  std::sort(codes.begin(), codes.end());
  return codes;
}

// Draws a glyph through Ink() alone, pixel by pixel, so the comparison does not depend on how the
// bitmap is stored. A glyph of height 0 gives no rows, which equals the empty row list of the
// fixture's 0x20.
std::vector<std::string> Picture(const BitmapGlyph& glyph) {
  std::vector<std::string> rows;
  for (int r = 0; r < glyph.height; ++r) {
    std::string row;
    for (int c = 0; c < glyph.width; ++c) row += glyph.Ink(r, c) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// The codes are handed over by a callback that takes the font's header, which this helper ignores.
// A chunk other than 0 limits how many bytes the source gives per read, so that tokens and line
// ends fall across reads.
BitmapFont Read(const std::string& bytes, std::vector<std::uint32_t> codes, const std::string& path = "t.font",
                std::size_t chunk = 0) {
  StringByteSource source(bytes, chunk);
  // 64 MiB, far more than the small fonts here need, so that the budget is not what ends a read.
  MemoryBudget budget(64 << 20);
  return ReadBitmapFont(source, path, [&](const FontHeader&) { return codes; }, budget);
}

void ExpectFixtureGlyphs(const BitmapFont& font, const std::string& what) {
  const TestFont fixture = Fixture();
  EXPECT_EQ(font.header.charsetRegistry, "ISO10646") << what;
  EXPECT_EQ(font.header.charsetEncoding, "1") << what;
  EXPECT_EQ(font.header.ascent, 12) << what;
  EXPECT_EQ(font.header.descent, 4) << what;
  for (const TestGlyph& expected : fixture.glyphs) {
    const BitmapGlyph* glyph = font.Find(expected.code);
    // ASSERT leaves only this helper, not the test that called it, so a missing glyph skips the
    // rest of this font while the caller goes on to its next layout. That is why each message
    // carries the name of the case.
    ASSERT_NE(glyph, nullptr) << what << " code " << expected.code;
    EXPECT_EQ(glyph->xOffset, expected.xOffset) << what << " code " << expected.code;
    EXPECT_EQ(glyph->yOffset, expected.yOffset) << what << " code " << expected.code;
    EXPECT_EQ(glyph->advance, expected.advance) << what << " code " << expected.code;
    EXPECT_EQ(Picture(*glyph), expected.rows) << what << " code " << expected.code;
  }
}

// The loops cover 2 x 2 x 4 x 3 x 2 = 96 PCF layouts. The eight with a row padding of 4 and a scan
// unit of 1 are read a second time through gzip, which is enough to cover the compressed path
// without doubling the work.
TEST(ReadBitmapFont, EveryFormatAndStorageOrderGivesTheSameGlyphs) {
  const TestFont fixture = Fixture();
  const std::string bdf = MakeBdf(fixture);
  ExpectFixtureGlyphs(Read(bdf, AllCodes(fixture)), "BDF");
  ExpectFixtureGlyphs(Read(GzipStored(bdf), AllCodes(fixture)), "BDF, gzip");
  ExpectFixtureGlyphs(Read("\xEF\xBB\xBF" + bdf, AllCodes(fixture)), "BDF after a byte order mark");
  for (const bool msbByte : {true, false}) {
    for (const bool msbBit : {true, false}) {
      for (const int pad : {1, 2, 4, 8}) {
        for (const int unit : {1, 2, 4}) {
          for (const bool compressed : {true, false}) {
            const PcfLayout layout{msbByte, msbBit, pad, unit, compressed};
            const std::string what = "PCF byte " + std::to_string(msbByte) + " bit " + std::to_string(msbBit) +
                                     " pad " + std::to_string(pad) + " unit " + std::to_string(unit) +
                                     " compressed " + std::to_string(compressed);
            const std::string pcf = MakePcf(fixture, layout);
            ExpectFixtureGlyphs(Read(pcf, AllCodes(fixture)), what);
            if (pad == 4 && unit == 1) ExpectFixtureGlyphs(Read(GzipStored(pcf), AllCodes(fixture)), what + ", gzip");
          }
        }
      }
    }
  }
}

TEST(ReadBitmapFont, EveryLayoutBdftopcfWritesDrawsAsTheBdfItWasMadeFrom) {
  // The fixtures are bdftopcf's output, made by set-up (scripts/make-pcf-layout-fixtures.py):
  // rows padded to fewer bytes than a scan unit, with bit and byte orders that differ, are the
  // layouts that need the units swapped across the glyph's whole bitmap.
  const std::string folder = std::string(TILEMO_SOURCE_DIR) + "/font/pcf-layouts/";
  const std::string bdf = testing::ReadFile(folder + "layouts.bdf");
  // Only a missing BDF skips the test. Once it is there, each of the 36 PCF files must be there
  // too, and a missing one is a failure.
  if (bdf.empty()) GTEST_SKIP() << folder << " is made by scripts/setup.sh";
  const std::vector<std::uint32_t> codes = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46};
  // The BDF as this same reader sees it is the reference, so the test shows that the two formats
  // agree. The size check that follows makes sure that all six codes were found, as otherwise the
  // loop over the expected glyphs would compare less than it seems to.
  const BitmapFont expected = Read(bdf, codes);
  ASSERT_EQ(expected.glyphs.size(), codes.size());
  for (const int pad : {1, 2, 4}) {
    for (const int unit : {1, 2, 4}) {
      for (const char* order : {"lL", "lM", "mL", "mM"}) {
        const std::string name = "p" + std::to_string(pad) + "-u" + std::to_string(unit) + "-" + order + ".pcf";
        const std::string pcf = testing::ReadFile(folder + name);
        ASSERT_FALSE(pcf.empty()) << name;
        const BitmapFont font = Read(pcf, codes);
        ASSERT_EQ(font.glyphs.size(), codes.size()) << name;
        for (const FoundGlyph& want : expected.glyphs) {
          const BitmapGlyph* glyph = font.Find(want.code);
          ASSERT_NE(glyph, nullptr) << name;
          EXPECT_EQ(glyph->xOffset, want.glyph.xOffset) << name << " code " << want.code;
          EXPECT_EQ(glyph->yOffset, want.glyph.yOffset) << name << " code " << want.code;
          EXPECT_EQ(Picture(*glyph), Picture(want.glyph)) << name << " code " << want.code;
        }
      }
    }
  }
}

TEST(ReadBitmapFont, HandsOutOnlyTheWantedCodesThatTheFontHas) {
  const TestFont fixture = Fixture();
  for (const std::string& bytes : {MakeBdf(fixture), MakePcf(fixture)}) {
    const BitmapFont font = Read(bytes, {0x41, 0x42, 0x3042, 0x3043, 0x1F600});
    // Of the five codes asked for, the fixture has only 0x41 and 0x3042. The others are left out
    // of the result without an error, and Find() gives null for them.
    ASSERT_EQ(font.glyphs.size(), 2u);
    EXPECT_EQ(font.glyphs[0].code, 0x41u);
    EXPECT_EQ(font.glyphs[1].code, 0x3042u);
    EXPECT_EQ(font.Find(0x42), nullptr);
    EXPECT_EQ(Read(bytes, {}).glyphs.size(), 0u) << "nothing wanted";
  }
}

TEST(ReadBitmapFont, HeaderFallbacksAndBdfOddities) {
  // No FONT_ASCENT or FONT_DESCENT: the bounding box gives them.
  TestFont font = Fixture();
  font.ascent = font.descent = -1;
  // The box is 20 pixels high with its lower edge at -5, so the ascent is 20 - 5 = 15 and the
  // descent 5. The pixel size of 20 is the whole height.
  const BitmapFont boxed = Read(MakeBdf(font, "18 20 -1 -5"), {0x41});
  EXPECT_EQ(boxed.header.ascent, 15);
  EXPECT_EQ(boxed.header.descent, 5);
  EXPECT_EQ(boxed.header.pixelSize, 20);
  // No PIXEL_SIZE and no bounding box: SIZE's points at its resolution (15 pt at 75 dpi).
  EXPECT_EQ(Read("STARTFONT 2.1\nSIZE 15 75 75\nFONT_ASCENT 1\nCHARS 0\nENDFONT\n", {}).header.pixelSize, 16);

  // Each glyph breaks one habit of well-formed fonts. Rows are hex digits with the leftmost pixel
  // in the highest bit: 90 is 1001 0000, so a glyph 4 wide shows "#..#", and 6f is 0110 1111,
  // which shows ".##." once the four low bits are dropped. The unencoded glyph and the repeat are
  // solid F0 rows, so if either were taken for code 65 the picture would show it.
  const std::string odd =
      "STARTFONT 2.1\nFONTBOUNDINGBOX 4 2 0 0\nCHARS 5\n"
      "STARTCHAR unencoded\nENCODING -1 65\nBBX 4 2 0 0\nBITMAP\nF0\nF0\nENDCHAR\n"
      "STARTCHAR first\nENCODING 65\nDWIDTH 5 0\nBBX 4 2 0 0\nBITMAP\n90\nENDCHAR\n"
      "STARTCHAR repeat\nENCODING 65\nDWIDTH 5 0\nBBX 4 2 0 0\nBITMAP\nF0\nF0\nENDCHAR\n"
      "STARTCHAR nobitmap\nENCODING 66\nDWIDTH 3 0\nBBX 2 2 0 0\nENDCHAR\n"
      "STARTCHAR lower\nENCODING 67\nDWIDTH 3 0\nBITMAP\nff\n6f\nENDCHAR\n"
      "STARTCHAR nowidth\nENCODING 68\nBBX 6 1 0 0\nBITMAP\nfc\nENDCHAR\n"
      "STARTCHAR nowidthnobitmap\nENCODING 69\nBBX 7 1 0 0\nENDCHAR\nENDFONT\n";
  const BitmapFont read = Read(odd, {65, 66, 67, 68, 69});
  ASSERT_EQ(read.glyphs.size(), 5u);
  EXPECT_EQ(read.Find(68)->advance, 6) << "no DWIDTH anywhere: the glyph's own BBX width, given after ENCODING";
  EXPECT_EQ(read.Find(69)->advance, 7) << "likewise without a bitmap";
  EXPECT_EQ(Picture(*read.Find(65)), (std::vector<std::string>{"#..#", "...."}))
      << "the first glyph of a code counts; ENCODING -1 and missing rows are blank";
  EXPECT_EQ(Picture(*read.Find(66)), (std::vector<std::string>{"..", ".."})) << "no BITMAP: blank";
  EXPECT_EQ(Picture(*read.Find(67)), (std::vector<std::string>{"####", ".##."}))
      << "no BBX: the font's box; lowercase digits; padding bits dropped";
  EXPECT_EQ(read.Find(67)->advance, 3);

  // A glyph whose ENDCHAR the font forgot keeps the rows it has, at the next STARTCHAR as at ENDFONT.
  const BitmapFont unclosed = Read("STARTFONT 2.1\nFONTBOUNDINGBOX 4 2 0 0\nCHARS 2\n"
                                   "STARTCHAR a\nENCODING 65\nBITMAP\n90\n60\n"
                                   "STARTCHAR b\nENCODING 66\nBITMAP\nf0\n30\nENDFONT\n",
                                   {65, 66});
  ASSERT_NE(unclosed.Find(65), nullptr);
  EXPECT_EQ(Picture(*unclosed.Find(65)), (std::vector<std::string>{"#..#", ".##."}));
  ASSERT_NE(unclosed.Find(66), nullptr) << "the last glyph, cut off by ENDFONT";
  EXPECT_EQ(Picture(*unclosed.Find(66)), (std::vector<std::string>{"####", "..##"}));
}

TEST(ReadBitmapFont, BdfStopsAtTheLastWantedGlyph) {
  // After the wanted glyph, one the reader would refuse: reading it would throw.
  const std::string bdf = MakeBdf(Fixture()) + "STARTCHAR huge\nENCODING 999\nBBX 9999 9999 0 0\nBITMAP\nENDCHAR\n";
  EXPECT_NO_THROW(Read(bdf, {0x41, 0x3042}));
  // Looking for 999 drives the reader on into the appended text, where it does throw. Without this
  // check the line above could pass merely because that text was harmless.
  EXPECT_THROW(Read(bdf, {0x41, 999}), FontFormatError);
}

// An absent code keeps the reader searching to the end of the file, where it must tell a complete
// font that lacks the code from one that was cut off. When all the wanted glyphs come before the
// cut, reading has already stopped and the missing ENDFONT goes unnoticed, which is accepted.
TEST(ReadBitmapFont, ABdfCutShortIsRefusedWhileAWantedGlyphIsStillLookedFor) {
  const std::string bdf = MakeBdf(Fixture());  // A (0x41) first, then g (0x67), ..., ENDFONT
  const std::string beforeG = bdf.substr(0, bdf.find("STARTCHAR g103"));
  // Ten characters from the start of BITMAP are the word itself, its line end and three characters
  // of row data, so the cut falls early in the bitmap of g, which has five rows.
  const std::string inG = bdf.substr(0, bdf.find("BITMAP", bdf.find("STARTCHAR g103")) + 10);
  // Past the reader's 64 KiB blocks, so that how the file ends is seen across reads.
  std::string large = bdf;
  // Each comment line is 40 bytes with its line end, so 2000 of them add 80,000 bytes, more than
  // the 65,536 of one block. They go in front of the FONT line, hence ahead of all the glyphs.
  for (int i = 0; i < 2000; ++i) large.insert(large.find("FONT -test"), "COMMENT padding padding padding padding\n");
  const std::string largeBeforeG = large.substr(0, large.find("STARTCHAR g103"));
  const std::uint32_t kAbsent = 0x1F600;
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::uint32_t> codes;
    std::size_t chunk;
    bool refused;
  } cases[] = {
      {"whole, a code it lacks", bdf, {0x41, kAbsent}, 0, false},
      {"whole, read three bytes at a time", bdf, {kAbsent}, 3, false},
      {"ENDFONT followed by blank lines", bdf + "\r\n \n\n", {kAbsent}, 0, false},
      {"ENDFONT followed by a 0x1A and anything", bdf + "\x1a" + "STARTCHAR", {kAbsent}, 0, false},
      {"large, a code it lacks", large, {kAbsent}, 0, false},
      {"cut after every wanted glyph", beforeG, {0x41}, 0, false},
      {"cut before a wanted glyph", beforeG, {0x41, 0x67}, 0, true},
      {"cut while a code it lacks is looked for", beforeG, {0x41, kAbsent}, 0, true},
      {"cut in a wanted glyph's bitmap", inG, {0x67}, 0, true},
      {"cut in the header", bdf.substr(0, bdf.find("CHARS")), {0x41}, 0, true},
      {"large, cut before a wanted glyph", largeBeforeG, {0x67}, 0, true},
      {"large, cut, read three bytes at a time", largeBeforeG, {0x67}, 3, true},
      {"ENDFONT inside a comment", beforeG + "COMMENT ENDFONT\n", {0x67}, 0, true},
  };
  for (const auto& c : cases) {
    try {
      const BitmapFont font = Read(c.bytes, c.codes, "t.bdf", c.chunk);
      // Reached only if nothing was thrown, so a case that should be refused fails here. The
      // handler below checks the opposite mistake and the exact message.
      EXPECT_FALSE(c.refused) << c.what << ": no error";
      EXPECT_EQ(font.Find(kAbsent), nullptr) << c.what;
      for (const std::uint32_t code : c.codes) {
        if (code != kAbsent) {
          EXPECT_NE(font.Find(code), nullptr) << c.what << " code " << code;
        }
      }
    } catch (const FontFormatError& error) {
      EXPECT_TRUE(c.refused) << c.what << ": " << error.what();
      EXPECT_EQ(std::string(error.what()), "t.bdf: the BDF font is cut off by the end of the file: no ENDFONT line")
          << c.what;
    }
  }
}

// One damaged font and the complete text of the error it must give, including the path at its
// start.
struct BadFontCase {
  const char* what;
  std::string bytes;
  std::string message;
};

// Points one table of a PCF elsewhere without moving any data. The file begins with 8 bytes of
// magic and table count, then one 16-byte entry per table with the offset in its last 4 bytes,
// least significant byte first. The table argument is the position in that directory, not a type:
// for table 2 the offset is at 8 + 32 + 12 = 52.
std::string WithTableOffset(std::string pcf, int table, std::uint32_t offset) {
  for (int i = 0; i < 4; ++i) pcf[8 + 16 * table + 12 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
  return pcf;
}

// The table's format word where the table itself begins: the one that counts.
std::string WithTableFormat(std::string pcf, int table, std::uint32_t format) {
  std::uint32_t offset = 0;
  // The cast to unsigned char matters: where char is signed, a byte of 0x80 or more would
  // otherwise be sign-extended and spoil the higher bits of the offset.
  for (int i = 0; i < 4; ++i) offset |= std::uint32_t{static_cast<unsigned char>(pcf[8 + 16 * table + 12 + i])} << (8 * i);
  // Only the word at the start of the table changes. The directory entry keeps its own copy of the
  // format, and the table's data stays as it was written.
  for (int i = 0; i < 4; ++i) pcf[offset + i] = static_cast<char>((format >> (8 * i)) & 0xFF);
  return pcf;
}

TEST(ReadBitmapFont, BadFontsEndInAnErrorNamingTheFile) {
  const TestFont fixture = Fixture();
  const std::string pcf = MakePcf(fixture);
  TestFont oneGlyph;
  oneGlyph.glyphs = {{0x41, 0, 0, 4, {"#"}}};
  // Most significant byte first, so the last two bytes of the file are the high and low byte of
  // the glyph index in the encodings table. This holds as long as the builder writes that table
  // last and the font has a single code.
  std::string pointsPast = MakePcf(oneGlyph, {true, true, 4, 1, true});
  pointsPast[pointsPast.size() - 2] = 0;
  pointsPast[pointsPast.size() - 1] = 5;  // glyph 5 of 1
  std::string pointsAtCount = pointsPast;
  // With one glyph the only valid index is 0, so 1 catches a bound check that is off by one.
  pointsAtCount[pointsAtCount.size() - 1] = 1;  // glyph 1 of 1: one past the last as well
  // One glyph advancing far beyond any line: every format refuses it alike.
  TestFont farAdvance;
  farAdvance.glyphs = {{0x41, 0, 0, 5000, {"#"}}};
  TestFont farLeft;
  farLeft.glyphs = {{0x41, -5000, 0, 4, {"#"}}};
  const PcfLayout fullMetrics{true, true, 4, 1, false};  // compressed metrics hold only -128..127
  TestFont huge = Fixture();
  // Each value fits a 32-bit int, but the sum is 2,605,553,295, above the limit of 2,147,483,647.
  // The range must therefore be checked before the two are added as ints.
  huge.ascent = 1212367950;  // with the descent, more than an int holds
  huge.descent = 1393185345;
  // Tables 0 to 3 of the built PCF are properties, metrics, bitmaps and encodings, which is what
  // the table numbers below rely on. The case without a metrics table only lowers the table count
  // to 1 and keeps all the other bytes in place, so the properties entry still points at its data.
  // Its count string is given a length of 4 because it contains zero bytes.
  const BadFontCase cases[] = {
      {"empty", "", "f.pcf.gz: empty file, not a font"},
      {"text", "hello\n", "f.pcf.gz: not a BDF or PCF font, nor a gzip-compressed one"},
      {"text that begins like a BDF font", "STARTFONTS of a story\n",
       "f.pcf.gz: not a BDF or PCF font, nor a gzip-compressed one"},
      {"gzip of text", GzipStored("hello\n"), "f.pcf.gz: gzip-compressed, but not a BDF or PCF font inside"},
      {"gzip cut short", GzipStored(pcf).substr(0, 200), "f.pcf.gz: the compressed data ends too soon"},
      {"PCF cut in its header", pcf.substr(0, 20), "f.pcf.gz: the PCF header is cut off by the end of the file"},
      {"bitmaps table past the end", WithTableOffset(pcf, 2, 0x7FFFFF00),
       "f.pcf.gz: the bitmaps table lies past the end of the file"},
      {"encodings past the last glyph", pointsPast, "f.pcf.gz: the PCF font's encodings point past its last glyph"},
      {"encodings at the glyph count", pointsAtCount, "f.pcf.gz: the PCF font's encodings point past its last glyph"},
      {"PCF without a metrics table", pcf.substr(0, 4) + std::string("\1\0\0\0", 4) + pcf.substr(8, 16) + pcf.substr(24),
       "f.pcf.gz: the PCF font has no metrics table"},
      {"BDF glyph too large", "STARTFONT 2.1\nCHARS 1\nSTARTCHAR a\nENCODING 65\nBBX 2000 2 0 0\nBITMAP\nENDCHAR\n",
       "f.pcf.gz: the glyph of code 65 has a bitmap beyond 1024 pixels"},
      {"BDF glyph of negative width", "STARTFONT 2.1\nCHARS 1\nSTARTCHAR a\nENCODING 65\nBBX -3 2 0 0\nBITMAP\nENDCHAR\n",
       "f.pcf.gz: the glyph of code 65 has a bitmap of negative width or height"},
      {"BDF glyph of negative height", "STARTFONT 2.1\nCHARS 1\nSTARTCHAR a\nENCODING 65\nBBX 3 -2 0 0\nBITMAP\nENDCHAR\n",
       "f.pcf.gz: the glyph of code 65 has a bitmap of negative width or height"},
      {"PCF bitmaps of format 0xFFFFFFFF", WithTableFormat(pcf, 2, 0xFFFFFFFF),
       "f.pcf.gz: the PCF font's bitmaps table is of an unknown format"},
      {"PCF encodings of the compressed metrics' format", WithTableFormat(pcf, 3, 0x10C),
       "f.pcf.gz: the PCF font's encodings table is of an unknown format"},
      {"PCF metrics of an unknown format", WithTableFormat(pcf, 1, 0x20C),
       "f.pcf.gz: the PCF font's metrics table is of an unknown format"},
      {"PCF properties of an unknown format", WithTableFormat(pcf, 0, 0x1000C),
       "f.pcf.gz: the PCF font's properties table is of an unknown format"},
      {"PCF ascent and descent of 32-bit size", MakePcf(huge),
       "f.pcf.gz: the font's ascent, descent or size lies beyond 4096 pixels"},
      {"BDF box of 32-bit size", MakeBdf(huge, "8 2000000000 0 2000000000"),
       "f.pcf.gz: the font's ascent, descent or size lies beyond 4096 pixels"},
      {"BDF glyph advancing 5000 pixels", MakeBdf(farAdvance),
       "f.pcf.gz: the glyph of code 65 is placed beyond 4096 pixels"},
      {"PCF glyph advancing 5000 pixels", MakePcf(farAdvance, fullMetrics),
       "f.pcf.gz: the glyph of code 65 is placed beyond 4096 pixels"},
      {"compressed PCF glyph advancing 5000 pixels", GzipStored(MakePcf(farAdvance, fullMetrics)),
       "f.pcf.gz: the glyph of code 65 is placed beyond 4096 pixels"},
      {"PCF glyph 5000 pixels left of its origin", MakePcf(farLeft, fullMetrics),
       "f.pcf.gz: the glyph of code 65 is placed beyond 4096 pixels"},
      {"BDF ascent beyond the limit", "STARTFONT 2.1\nSTARTPROPERTIES 1\nFONT_ASCENT 99999\nENDPROPERTIES\nCHARS 0\n",
       "f.pcf.gz: the font's ascent, descent or size lies beyond 4096 pixels"},
  };
  for (const BadFontCase& c : cases) {
    try {
      // The same path is used for BDF, PCF and gzip input, so the messages also show that the
      // format is judged by the content and not by the file name. Code 0x41 is wanted because the
      // damaged glyphs carry it, and a glyph nobody asks for may never be examined.
      Read(c.bytes, {0x41}, "f.pcf.gz");
      ADD_FAILURE() << c.what << ": no error";
    } catch (const FontFormatError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.what;
    }
  }
}

TEST(ReadBitmapFont, ScanUnitsOf8BytesAreNeverSwapped) {
  // As the X server and FreeType read them: bytes in order whatever the byte order says.
  const TestFont fixture = Fixture();
  const PcfLayout leastByteFirst{false, true, 8, 1, true};
  // The bit 0x04, for the most significant byte first, stays clear. Only the format word is
  // replaced, while the rows remain as written for a scan unit of 1. If the reader reversed each
  // group of 8 bytes, the pictures would no longer match.
  const std::uint32_t unit8 = 0x08 | 0x03 | 0x30;  // bits most significant first, rows of 8 bytes
  ExpectFixtureGlyphs(Read(WithTableFormat(MakePcf(fixture, leastByteFirst), 2, unit8), AllCodes(fixture)),
                      "scan unit 8, bytes least significant first");
}

TEST(ReadBitmapFont, APcfGlyphOfNegativeSizeIsEmpty) {
  // As FreeType takes it: the glyph alone is empty, with no advance; the others are read.
  const PcfLayout fullMetrics{true, true, 4, 1, false};
  const std::string pcf = MakePcf(Fixture(), fullMetrics);
  std::uint32_t metricsAt = 0;
  // The metrics table is entry 1 of the directory, so its offset is at 8 + 16 + 12 = 36, least
  // significant byte first even though the table's own data is not.
  for (int i = 0; i < 4; ++i) metricsAt |= std::uint32_t{static_cast<unsigned char>(pcf[8 + 16 + 12 + i])} << (8 * i);
  // Glyph 0 (A): right bearing left of the left one; glyph 1 (g): descent below the ascent.
  std::string bad = pcf;
  // The first 8 bytes of the table are its format and the glyph count. At byte 2 of a glyph's
  // entry is the right bearing, which becomes 0xFFFE = -2. The left bearing of A is 1, so its
  // width comes to -2 - 1 = -3.
  bad[metricsAt + 8 + 2] = '\xFF';
  bad[metricsAt + 8 + 3] = '\xFE';
  // Byte 6 of the second entry is the ascent of g, which becomes 0xFFF0 = -16. With its descent of
  // 2 the height comes to -14.
  bad[metricsAt + 8 + 12 + 6] = '\xFF';
  bad[metricsAt + 8 + 12 + 7] = '\xF0';
  const BitmapFont font = Read(bad, AllCodes(Fixture()));
  for (const std::uint32_t code : {0x41u, 0x67u}) {
    const BitmapGlyph* glyph = font.Find(code);
    ASSERT_NE(glyph, nullptr) << code;
    EXPECT_EQ(glyph->width, 0) << code;
    EXPECT_EQ(glyph->height, 0) << code;
    EXPECT_EQ(glyph->advance, 0) << code;
  }
  ASSERT_NE(font.Find(0x77), nullptr);
  // Index 3 is 0x77 in the fixture. Its metrics were not touched, so the bad entries before it
  // must not shift or spoil it.
  EXPECT_EQ(Picture(*font.Find(0x77)), Fixture().glyphs[3].rows);
}

TEST(ReadBitmapFont, BdfLinesEndInLfCrLfOrALoneCrAlike) {
  const TestFont fixture = Fixture();
  const std::string bdf = MakeBdf(fixture);
  std::string crOnly = bdf;
  std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
  std::string crLf;
  for (const char c : bdf) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const auto& [what, bytes] : {std::pair{"CR", crOnly}, std::pair{"CR LF", crLf}}) {
    // One byte per read puts the CR and the LF of a pair into different reads, where a reader that
    // forgot the CR would see an extra empty line.
    for (const std::size_t chunk : {0u, 1u}) {
      ExpectFixtureGlyphs(Read(bytes, AllCodes(fixture), "t.font", chunk), what);
      ExpectFixtureGlyphs(Read(GzipStored(bytes), AllCodes(fixture), "t.font", chunk), std::string(what) + ", gzip");
    }
  }
  // Cut short: refused while a wanted glyph is missing, as with LF lines.
  const std::string cut = crOnly.substr(0, crOnly.find("ENCODING 12354") + 20);
  EXPECT_THROW(Read(cut, {0x3042}), FontFormatError);
  // The last CR has nothing after it to show whether an LF would follow, and must still end the
  // ENDFONT line. The font lacks 0x3043, so the reader goes to the end and gives no glyphs.
  EXPECT_EQ(Read(crOnly.substr(0, crOnly.find("ENDFONT")) + "ENDFONT\r", {0x3043}).glyphs.size(), 0u);
}

// A BDF of one header line, then a line of `fill` bytes that never ends, made as it is read.
class EndlessLine : public SeekableSource {
 public:
  // Always fills the whole buffer, so the source never reports an end. A first read of 30 bytes
  // gives the 22 of kStart and then 8 'x', leaving the position at 30. The content depends on the
  // position alone, so seeking back to 0 gives the header again, and no long line has to be held
  // here.
  std::size_t Read(char* buffer, std::size_t capacity) override {
    std::size_t n = 0;
    for (; n < capacity && at_ < kStart.size(); ++n) buffer[n] = kStart[at_++];
    std::fill(buffer + n, buffer + capacity, 'x');
    at_ += capacity - n;
    return capacity;
  }
  void Seek(std::uint64_t offset) override { at_ = offset; }

 private:
  static constexpr std::string_view kStart = "STARTFONT 2.1\nCOMMENT ";
  std::uint64_t at_ = 0;
};

TEST(ReadBitmapFont, APlainBdfLineIsCappedLikeAnInflatedFont) {
  EndlessLine source;
  // 1 GiB, well above the 256 MiB cap on a line, so that the cap is what stops the reading and not
  // the budget.
  MemoryBudget budget(std::uint64_t{1} << 30);
  try {
    ReadBitmapFont(source, "long.bdf", [](const FontHeader&) { return std::vector<std::uint32_t>{0x41}; }, budget);
    ADD_FAILURE() << "no error";
  } catch (const FontFormatError& error) {
    EXPECT_EQ(std::string(error.what()), "long.bdf: holds a line of more than 256 MiB, more than any font");
  }
}

TEST(ReadBitmapFont, APcfCutAnywhereIsRefusedOrReadWhole) {
  // Parts of the encodings table that no wanted code needs are never read, so a cut there
  // goes unnoticed; any other cut is refused.
  const TestFont fixture = Fixture();
  const std::string pcf = MakePcf(fixture);
  std::size_t refused = 0;
  for (std::size_t length = 0; length < pcf.size(); ++length) {
    try {
      // A read that does not throw must give the complete fixture, so a font that is silently
      // incomplete fails. An exception of another type is not caught here and fails the test too.
      ExpectFixtureGlyphs(Read(pcf.substr(0, length), AllCodes(fixture)), "cut at " + std::to_string(length));
    } catch (const FontFormatError&) {
      ++refused;
    }
  }
  // Guards against a reader that accepts nearly everything, which the loop alone would not count
  // as a failure.
  EXPECT_GT(refused, pcf.size() / 2);
}

TEST(ReadBitmapFont, AGzipBombEndsAtTheOutputLimit) {
  // Tables that send the reader 300 MiB into the decompressed stream, 2 MB compressed.
  const std::string pcf = WithTableOffset(MakePcf(Fixture()), 3, 300u << 20);
  try {
    Read(GzipRepeated(pcf, '\0', std::uint64_t{300} << 20), {0x41}, "bomb.pcf.gz");
    ADD_FAILURE() << "no error";
  } catch (const FontFormatError& error) {
    EXPECT_EQ(std::string(error.what()), "bomb.pcf.gz: decompresses to more than 256 MiB, more than any font");
  }
}

TEST(ReadFontHeader, ReadsTheHeaderOfEachFormat) {
  const TestFont fixture = Fixture();
  for (const std::string& bytes : {MakeBdf(fixture), MakePcf(fixture), GzipStored(MakePcf(fixture))}) {
    StringByteSource source(bytes);
    // 1 MiB is enough because only the header is read: there is no callback for wanted codes, and
    // no glyphs are handed out.
    MemoryBudget budget(1 << 20);
    const FontHeader header = ReadFontHeader(source, "f", budget);
    EXPECT_EQ(header.charsetRegistry, "ISO10646");
    EXPECT_EQ(header.glyphCount, fixture.glyphs.size());
    EXPECT_EQ(header.ascent, 12);
    EXPECT_EQ(header.pixelSize, 16);
  }
}

}  // namespace
}  // namespace tilemo
