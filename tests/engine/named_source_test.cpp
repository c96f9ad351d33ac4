/*
 * Renders short JIS texts from BDF fonts built in memory and checks both the art and the reported
 * outcome. The two bytes of a character become a four-digit hex key that is looked up in the
 * STARTCHAR names, and the hex digits of the block found become cells, cut to the BBX width.
 * Tables cover matching, trimming and malformed fonts. The last tests use a source that throws
 * beyond a set offset, one of them with a small memory budget, to pin how far the font is read and
 * when a huge row is refused.
 */
#include "sources/by_name/named_source.h"

#include <gtest/gtest.h>

#include "files/font_file_error.h"
#include "test_support.h"

namespace tilemo {
namespace {

using testing::Art;
using testing::Font;
using testing::Glyph;

// JIS bytes of the characters the fixtures use, with their keys.
const std::string kA = "\x24\x22";   // あ, 2422
const std::string kI = "\x24\x24";   // い, 2424
const std::string kU = "\x24\x26";   // う, 2426 (never in a fixture font)
// Keys are written with lowercase digits, so this is the one key here whose match depends on the
// case of the glyph name.
const std::string kKj = "\x21\x4a";  // key 214a: has a letter

using testing::RenderBytes;

struct RenderCase {
  const char* what;
  std::string font;
  std::string jis;
  std::string art;  // empty: the missing-character outcome
  // Cells are strings, so a pixel may take several bytes, and ink and blank may differ in length.
  std::string fg = "#";
  std::string bg = ".";
};

TEST(NamedSource, DrawsBitmapsAsCellsWithTheByteFillTrimmed) {
  // Each hex digit gives four cells, and the fill is cut in bytes of background. At width 12, fff0
  // is 16 cells, 4 of them fill. With cells of 3 and 1 bytes the row is 12 x 3 + 4 x 1 = 40 bytes;
  // 4 x 1 are cut, which leaves the 36 expected.
  const RenderCase cases[] = {
      {"16 pixels, nothing trimmed", Font({Glyph("2422", 16, {"8001"})}), kA,
       Art({"#..............#"})},
      {"12 pixels: four fill cells cut", Font({Glyph("2422", 12, {"fff0"})}), kA,
       Art({"############"})},
      {"5 pixels", Font({Glyph("2422", 5, {"f8"})}), kA, Art({"#####"})},
      {"two-byte cells: 16 pixels are 32 bytes", Font({Glyph("2422", 16, {"f00f"})}), kA,
       Art({"####........####"}, "##", ".."), "##", ".."},
      {"two-byte cells: 8 bytes cut for width 12", Font({Glyph("2422", 12, {"fff0"})}), kA,
       Art({"############"}, "##", ".."), "##", ".."},
      {"trim counted in background bytes", Font({Glyph("2422", 12, {"fff0"})}), kA,
       std::string(36, '#') + "\r\n", "###", "."},
      {"uppercase digits", Font({Glyph("2422", 12, {"FFF0", "A5A0"})}), kA,
       Art({"############", "#.#..#.##.#."})},
      {"characters side by side, row by row",
       Font({Glyph("2422", 8, {"f0", "0f"}), Glyph("2424", 8, {"81", "18"})}), kA + kI,
       Art({"####....#......#", "....####...##..."})},
      {"a repeat is drawn again", Font({Glyph("2424", 8, {"c3"}), Glyph("2422", 8, {"18"})}),
       kA + kI + kA, Art({"...##...##....##...##..."})},
      {"missing later character closes up",
       Font({Glyph("2422", 8, {"ff"}), Glyph("2424", 8, {"81"})}), kA + kU + kI,
       Art({"#########......#"})},
      {"missing first character", Font({Glyph("2424", 8, {"ff"})}), kU + kA + kI, ""},
      {"the first glyph decides the line count",
       Font({Glyph("2422", 8, {"ff", "ff", "ff"}), Glyph("2424", 8, {"0f"})}), kA + kI,
       Art({"########....####", "########", "########"})},
      {"lines beyond the first glyph's are dropped",
       Font({Glyph("2422", 8, {"ff"}), Glyph("2424", 8, {"0f", "f0", "ff"})}), kA + kI,
       Art({"########....####"})},
      {"first glyph without bitmap lines", Font({Glyph("2422", 8, {}), Glyph("2424", 8, {"ff"})}),
       kA + kI, ""},
      {"name matched as a substring, earlier block wins",
       Font({Glyph("24221", 8, {"f0"}), Glyph("2422", 8, {"0f"})}), kA, Art({"####...."})},
      {"duplicate blocks: the first is used",
       Font({Glyph("2422", 8, {"f0"}), Glyph("2422", 8, {"0f"})}), kA, Art({"####...."})},
      {"duplicate blocks with a second wanted glyph after them: still the first",
       Font({Glyph("2422", 8, {"f0"}), Glyph("2422", 8, {"0f"}), Glyph("2424", 8, {"ff"})}), kA + kI,
       Art({"####....########"})},
      {"uppercase glyph names do not match keys with letters", Font({Glyph("214A", 8, {"ff"})}),
       kKj, ""},
      {"lowercase glyph names do", Font({Glyph("214a", 8, {"ff"})}), kKj, Art({"########"})},
      {"empty bitmap line adds no cells and keeps the row before it",
       Font({Glyph("2422", 12, {"fff0", "", "fff0"})}), kA,
       Art({"############", "", "############"})},
      {"short bitmap line is cut only by its own length",
       Font({Glyph("2422", 12, {"fff0", "f", "fff0"})}), kA,
       Art({"############", "", "############"})},
      {"non-digits add no cells", Font({Glyph("2422", 8, {"f f", "x0g1"})}), kA,
       Art({"########", ".......#"})},
      {"CR LF font lines", "STARTCHAR 2422\r\nBBX 8 1 0 0\r\nBITMAP\r\n3c\r\nENDCHAR\r\n", kA,
       Art({"..####.."})},
      {"lone CR in a bitmap line adds no cells", "STARTCHAR 2422\nBBX 8 1 0 0\nBITMAP\n3\rc\nENDCHAR\n",
       kA, Art({"..####.."})},
      {"no BBX yet: nothing trimmed", "STARTCHAR 2422\nBITMAP\nfff0\nENDCHAR\n", kA,
       Art({"############...."})},
      {"BBX width carries over to a block without one",
       Font({Glyph("2422", 12, {"fff0"})}) + "STARTCHAR 2424\nBITMAP\nfff0\nENDCHAR\n", kA + kI,
       Art({"########################"})},
      {"BBX not at the line start is ignored",
       "STARTCHAR 2422\nBBX 12 1 0 0\n BBX 4 1 0 0\nBITMAP\nfff0\nENDCHAR\n", kA,
       Art({"############"})},
      {"0x1A ends the font", Font({Glyph("2422", 8, {"ff"})}) + "\x1a" + Glyph("2424", 8, {"ff"}),
       kA + kI, Art({"########"})},
      {"keyword right after a lead byte is not a keyword",
       "\x83STARTCHAR 2422\nBBX 8 1 0 0\nBITMAP\nff\nENDCHAR\n" + Glyph("2422", 8, {"0f"}), kA,
       Art({"....####"})},
      {"empty lines between blocks", "\n\n" + Glyph("2422", 8, {"ff"}) + "\n\n", kA,
       Art({"########"})},
  };
  for (const auto& c : cases) {
    const testing::Rendered rendered = RenderBytes(c.font, c.jis, c.fg, c.bg);
    // Empty art is free to mean the missing outcome, because a drawn row without cells still has
    // its CR LF.
    if (c.art.empty()) {
      EXPECT_TRUE(rendered.result.characterMissing) << c.what;
      EXPECT_TRUE(rendered.art.empty()) << c.what;
    } else {
      // The flag is about the first character: a later one that the font lacks is left out, the
      // rest close up, and the flag stays false.
      EXPECT_FALSE(rendered.result.characterMissing) << c.what;
      EXPECT_EQ(rendered.art, c.art) << c.what;
    }
  }
}

struct WidthCase {
  // Text rather than a number, so that a case can give a width that no int holds.
  const char* width;
  const char* row;
  std::string art;
};

// Rows are padded to whole bytes, so the cells cut are those between the width and the next
// multiple of 8: width 25 has 32 cells and loses 7, width 33 has 40 and loses 7, width 24 loses
// none. The largest int is 7 past a multiple of 8, so it loses 1. Zero and negative widths leave
// an empty row.
TEST(NamedSource, AnyWidthTrimsTheFillUpToAWholeByteWithoutOverflow) {
  const WidthCase cases[] = {
      {"0", "ff", "\r\n"},
      {"-5", "ff", "\r\n"},
      {"7", "fe", Art({"#######"})},
      {"24", "ffffff", Art({"########################"})},
      {"25", "ffffff80", Art({"#########################"})},
      {"33", "ffffffff80", Art({std::string(33, '#').c_str()})},
      {"64", "ffffffffffffffff", Art({std::string(64, '#').c_str()})},
      // Absurd widths saturate at the largest int (2^31 - 1), which leaves one fill cell.
      {"2147483648", "ff", Art({"#######"})},
      {"99999999999", "ff", Art({"#######"})},
      {"100000000000000000000", "ff", Art({"#######"})},
      {"-100000000000000000000", "ff", "\r\n"},
  };
  for (const auto& c : cases) {
    const std::string font = std::string("STARTCHAR 2422\nBBX ") + c.width +
                             " 1 0 0\nBITMAP\n" + c.row + "\nENDCHAR\n";
    EXPECT_EQ(RenderBytes(font, kA).art, c.art) << "width " << c.width;
  }
}

TEST(NamedSource, ReportsTheCharactersLeftOut) {
  const std::string font = Font({Glyph("2422", 8, {"ff"}), Glyph("2424", 8, {})});
  // The indexes count characters of the text, not bytes. Index 1 has no block in the font; index 3
  // has a block without bitmap lines, which counts as left out too. The repeat at index 2 is
  // drawn.
  EXPECT_EQ(RenderBytes(font, kA + kU + kA + kI).result.leftOut, (std::vector<std::size_t>{1, 3}));
}

// Hands out the font a byte at a time and fails any read at or past `limit`.
class TrippingSource : public ByteSource {
 public:
  TrippingSource(std::string bytes, std::size_t limit) : bytes_(std::move(bytes)), limit_(limit) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    // The end of the bytes is tested before the limit, so a source whose limit equals its size
    // ends normally instead of throwing.
    if (capacity == 0 || offset_ >= bytes_.size()) return 0;
    if (offset_ >= limit_) throw FontFileError(FileErrorCause::kGeneric, 0, "read too far");
    // One byte a call, whatever the capacity, keeps the offset at exactly what the reader has
    // asked for. Filling the buffer would run past the limit even for a reader that needs nothing
    // more.
    buffer[0] = bytes_[offset_++];
    return 1;
  }

 private:
  std::string bytes_;
  std::size_t limit_;
  std::size_t offset_ = 0;
};

TEST(NamedSource, StopsReadingAtTheEndOfTheLastWantedGlyph) {
  // あいあ: あ is read once, and nothing after the later of the two blocks is read.
  const std::string wanted = Font({Glyph("2424", 8, {"0f"}), Glyph("2422", 8, {"f0"})});
  // The 8 is the length of "ENDCHAR\n": the cut falls right after the last block's line end and
  // drops whatever follows it in the font.
  const std::string cut = wanted.substr(0, wanted.rfind("ENDCHAR\n") + 8);
  // The limit is the first byte of the extra block, so a single read beyond the last wanted glyph
  // throws and fails the test.
  TrippingSource source(cut + Glyph("2426", 8, {"ff"}), cut.size());
  MemoryBudget budget;
  EXPECT_EQ(testing::RenderFrom(source, kA + kI + kA, "#", ".", budget).art,
            Art({"####........########...."}));
}

TEST(NamedSource, ARowTooBigForTheBudgetIsRefusedBeforeItIsDrawn) {
  // 1 MiB of digits in 100-byte cells would be a 400 MB row: its pixels are kept (half a byte
  // a digit), and the budget refuses its cells before the row is drawn. Nothing after the
  // wanted glyph's block is read.
  const std::string glyph =
      "STARTCHAR 2422\nBBX 8 1 0 0\nBITMAP\n" + std::string(1024 * 1024, 'f') + "\nENDCHAR\n";
  // Reading on into this second block would throw FontFileError, not the bad_alloc expected below,
  // so the test also pins where reading stops.
  TrippingSource source(glyph + "STARTCHAR 2424\n", glyph.size());
  // 64 MiB has ample room for the half MiB of pixels, but not for the row: 1,048,576 digits x 4
  // cells x 100 bytes = 419,430,400 bytes.
  MemoryBudget budget(64 * 1024 * 1024);
  const std::string cell(100, '#');
  EXPECT_THROW(testing::RenderFrom(source, kA, cell, cell, budget), std::bad_alloc);
}

}  // namespace
}  // namespace tilemo
