// Drawing by encoding over the real fonts of Debian's packages (installed by scripts/setup.sh),
// and against the named path on the fonts whose every glyph fills the font's box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include "engine_draw.h"
#include "freetype_reference.h"
#include "sources/by_name/named_source.h"
#include "text/cp932.h"
#include "text/font_charset.h"
#include "text/utf8.h"

namespace tilemo {
namespace {

// File names are appended straight onto this, so the trailing slash has to stay.
const std::string kMisc = "/usr/share/fonts/X11/misc/";

std::string SourceFont(const std::string& name) { return std::string(TILEMO_SOURCE_DIR) + "/font/" + name; }

struct Drawn {
  ConversionOutcome outcome;
  std::string art;
};

// Draws text with '#' for ink and '.' for blank and returns the outcome together with the art. A
// font that does not exist is reported by an EXPECT, so the draw still goes ahead and any further
// failure shows beside the hint. The default LF matches the rows of FreeTypeArt and what Rows and
// Columns count; the comparison with the named path asks for CR LF instead.
Drawn Draw(const std::string& text, const std::vector<std::string>& fonts, const char* lineEnd = "\n") {
  for (const std::string& font : fonts) {
    EXPECT_TRUE(std::filesystem::exists(font)) << font << " is installed or made by scripts/setup.sh";
  }
  StringSink sink;
  Drawn drawn;
  drawn.outcome = testing::DrawFromFiles(text, fonts, "#", ".", testing::OnePiece(lineEnd), sink);
  drawn.art = sink.text;
  return drawn;
}

// FreeType's own reading of the same bitmap fonts, the reference the engine's art is held to:
// each character from the first font whose character set and charmap have it, placed by
// FreeType's metrics, the line as high as the highest font listed. Rows end in LF.
std::string FreeTypeArt(const std::string& text, const std::vector<std::string>& fonts) {
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FT_Init_FreeType");
  struct Face {
    FT_Face face;
    std::optional<FontCharset> charset;
  };
  std::vector<Face> faces;
  int ascent = 0;
  int descent = 0;
  for (const std::string& path : fonts) {
    // FT_New_Memory_Face does not copy the data but keeps pointing into it, so these bytes have to
    // stay alive until FT_Done_Face, well past this turn of the loop.
    const std::string& bytes = testing::FontFileBytes(path);
    FT_Face face;
    // The order counts: face is usable only once it has been opened, and selecting strike 0 fills
    // the size metrics read below. Charmap 0 is set by hand because FreeType on its own selects
    // only a Unicode charmap, which a font in a JIS character set need not have.
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face) != 0 ||
        FT_Select_Size(face, 0) != 0 || face->num_charmaps == 0 || FT_Set_Charmap(face, face->charmaps[0]) != 0) {
      throw std::runtime_error("FreeType cannot read " + path);
    }
    // Both begin as null, so a font that does not state its character set passes empty strings on.
    // FreeType hands back the encoding first, while CharsetOfFont takes the registry first.
    const char* registry = nullptr;
    const char* encoding = nullptr;
    FT_Get_BDF_Charset_ID(face, &encoding, &registry);
    faces.push_back({face, CharsetOfFont(registry ? registry : "", encoding ? encoding : "")});
    // Metrics are in 1/64 pixel, hence the shift by 6. The descender is negative below the
    // baseline and is negated to a depth: -128 >> 6 is -2, giving 2. Every listed font counts
    // towards both maxima, even one that supplies no glyph.
    ascent = std::max(ascent, static_cast<int>(face->size->metrics.ascender >> 6));
    descent = std::max(descent, static_cast<int>(-(face->size->metrics.descender >> 6)));
  }
  std::vector<testing::ReferenceGlyph> glyphs;
  // The header has no step of its own; NextUtf8 has to move at past the character it reads, or the
  // loop would not end.
  for (std::size_t at = 0; at < text.size();) {
    const char32_t character = NextUtf8(text, at);
    for (const Face& face : faces) {
      const std::optional<std::uint32_t> code = face.charset ? CodeInCharset(*face.charset, character) : std::nullopt;
      // Index 0 is FreeType's missing glyph, so a font without a charset, without a code for the
      // character or without the glyph is passed over alike. A character that no font has adds
      // nothing to the picture, not even a blank cell.
      const FT_UInt index = code ? FT_Get_Char_Index(face.face, *code) : 0;
      if (index == 0) continue;
      if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
        throw std::runtime_error("FT_Load_Glyph");
      }
      const FT_GlyphSlot slot = face.face->glyph;
      std::vector<std::string> rows(slot->bitmap.rows, std::string(slot->bitmap.width, '.'));
      for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
        // The pitch is the distance in bytes from one row to the next and can be more than the
        // width needs. Row is cast to a signed type because the pitch may be negative, and
        // unsigned arithmetic would wrap.
        const unsigned char* bits = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
        for (unsigned column = 0; column < slot->bitmap.width; ++column) {
          // One bit per pixel, the leftmost in the highest bit: column 10 is in byte 1, shifted
          // right by 5.
          if ((bits[column / 8] >> (7 - column % 8)) & 1) rows[row][column] = '#';
        }
      }
      // bitmap_top counts from the baseline up to the top row, so taking the row count away gives
      // the bottom edge: a top of 14 with 16 rows ends at -2. The next FT_Load_Glyph overwrites
      // the slot, which is why the pixels were copied into rows first.
      glyphs.push_back(testing::ReferenceGlyph::FromPicture(
          slot->bitmap_left, slot->bitmap_top - static_cast<int>(slot->bitmap.rows),
          static_cast<int>(slot->advance.x >> 6), rows));
      break;
    }
  }
  for (const Face& face : faces) FT_Done_Face(face.face);
  FT_Done_FreeType(library);
  // Pointers are taken only when glyphs is complete, since growing the vector would move its
  // elements.
  std::vector<const testing::ReferenceGlyph*> placed;
  for (const testing::ReferenceGlyph& glyph : glyphs) placed.push_back(&glyph);
  return testing::DrawReference(placed, ascent, descent, {".", "#"});
}

// Counts line ends, so the last row is counted only if it ends in LF too.
std::size_t Rows(const std::string& art) { return static_cast<std::size_t>(std::count(art.begin(), art.end(), '\n')); }
// The length of the first row in bytes, which equals its cells only while a cell is one byte and
// the line end is a bare LF.
std::size_t Columns(const std::string& art) { return art.find('\n'); }

// The expected size is in pixels. leftOut holds positions counted in characters, not bytes: in
// "あA漢" the A is 1, although あ takes three bytes in UTF-8.
struct RealFontCase {
  const char* what;
  std::vector<std::string> fonts;
  std::string text;
  std::size_t rows;
  std::size_t columns;
  std::vector<std::size_t> leftOut;
};

// The sizes are written out by hand beside the comparison with FreeTypeArt, so a mistake shared by
// both drawings would still show. In "Hello 世界" six Latin cells of 7 and two kanji of 14 make 70
// columns.
TEST(RealFontsByEncoding, EveryPackageDrawsItsGlyphsOnTheFontsMetrics) {
  const RealFontCase cases[] = {
      {"jiskan16 PCF: JIS X 0208, no ASCII", {kMisc + "jiskan16.pcf.gz"}, "あA漢", 16, 32, {1}},
      {"jiskan16 BDF", {SourceFont("jiskan16.bdf")}, "あA漢", 16, 32, {1}},
      {"k14", {kMisc + "k14.pcf.gz"}, "あ漢", 14, 28, {}},
      {"k14 with 7x14 for Latin", {kMisc + "k14.pcf.gz", kMisc + "7x14.pcf.gz"}, "Hello 世界", 14, 6 * 7 + 28, {}},
      {"unifont: Unicode, half-width Latin", {kMisc + "unifont.pcf.gz"}, "あA漢", 16, 40, {}},
      {"efont b16", {kMisc + "b16.pcf.gz"}, "あA漢", 16, 40, {}},
      {"12x13ja", {kMisc + "12x13ja.pcf.gz"}, "あA漢", 13, 36, {}},
      {"k20m from xfonts-kappa20", {kMisc + "k20m.pcf.gz"}, "あ漢", 20, 40, {}},
      {"j90-16 from xfonts-intl-japanese", {kMisc + "j90-16.pcf.gz"}, "あ漢", 16, 32, {}},
      {"shnmk16: the glyph it names in capitals", {kMisc + "shnmk16.pcf.gz"}, "鰄", 16, 16, {}},
      {"shnm8x16r: JIS X 0201 half-width", {kMisc + "shnm8x16r.pcf.gz"}, "Aｱ¥", 16, 24, {}},
      {"jksp16: JIS X 0212 beside jiskan16's JIS X 0208", {kMisc + "jiskan16.pcf.gz", kMisc + "jksp16.pcf.gz"},
       "漢丂", 16, 32, {}},
      {"clR8x16: ISO646-IRV, ASCII alone", {kMisc + "clR8x16.pcf.gz"}, "Az漢", 16, 16, {2}},
      {"k20m and jiskan24: the larger ascent and descent", {kMisc + "k20m.pcf.gz", kMisc + "jiskan24.pcf.gz"}, "あ", 25, 20, {}},
  };
  for (const RealFontCase& c : cases) {
    const Drawn drawn = Draw(c.text, c.fonts);
    EXPECT_TRUE(drawn.outcome.artWritten()) << c.what;
    EXPECT_EQ(Rows(drawn.art), c.rows) << c.what;
    EXPECT_EQ(Columns(drawn.art), c.columns) << c.what;
    EXPECT_EQ(drawn.outcome.leftOut, c.leftOut) << c.what;
    EXPECT_NE(drawn.art.find('#'), std::string::npos) << c.what;
    EXPECT_EQ(drawn.art, FreeTypeArt(c.text, c.fonts)) << c.what;
  }
}

TEST(RealFontsByEncoding, ItalicAndProportionalFontsKeepTheirBaseline) {
  const struct {
    const char* what;
    std::string font;
    std::string text;
  } cases[] = {
      // The descender of g reaches below the baseline; the italic A leans into the next cell.
      {"italic", kMisc + "shnm8x16ri.pcf.gz", "Ag"},
      {"upright", kMisc + "shnm8x16r.pcf.gz", "Ag"},
      // Most of cu12's Latin glyphs start right of the pen and run past their advance.
      {"ink from right of the pen to past the advance", kMisc + "cu12.pcf.gz", "Hello, World"},
  };
  for (const auto& c : cases) {
    const Drawn drawn = Draw(c.text, {c.font});
    EXPECT_TRUE(drawn.outcome.artWritten()) << c.what;
    EXPECT_EQ(drawn.art, FreeTypeArt(c.text, {c.font})) << c.what;
  }
}

TEST(RealFontsByEncoding, PcfAndBdfOfOneFontGiveTheSameArt) {
  const std::string text = "あいうえお漢字亜熙「」、。ー～ＡＢｃ１２";
  for (const char* name : {"jiskan16", "jiskan24", "k14"}) {
    EXPECT_EQ(Draw(text, {kMisc + name + ".pcf.gz"}).art, Draw(text, {SourceFont(std::string(name) + ".bdf")}).art)
        << name;
  }
}

TEST(RealFontsByEncoding, FontsThatFillTheirBoxDrawAsTheNamedPathDoes) {
  const std::string text = "あいうえお漢字亜「」、。ー～ＡＢｃ１２■□";
  // The named path takes Shift_JIS, so the text is converted first. A character replaced by "?"
  // would make the two paths draw different texts, hence the assertion that nothing was left
  // unconverted.
  const Cp932Text sjis = Utf8ToCp932(text, "?");
  ASSERT_TRUE(sjis.unconverted.empty());
  for (const char* name : {"jiskan16.bdf", "jiskan24.bdf", "k14.bdf"}) {
    StringSink named;
    NamedSource font(SourceFont(name));
    const ConversionOutcome outcome =
        DrawArt({sjis.bytes, "#", ".", TextForm::kShiftJisFullWidth, &font}, testing::OnePiece("\r\n"), named);
    ASSERT_TRUE(outcome.artWritten()) << name;
    EXPECT_TRUE(outcome.leftOut.empty()) << name;
    EXPECT_EQ(Draw(text, {SourceFont(name)}, "\r\n").art, named.text) << name;
    // Swaps the last four characters, ".bdf", for ".pcf.gz", so that the packaged PCF is held to
    // the same art as the BDF.
    const std::string pcf = kMisc + std::string(name).replace(std::string(name).size() - 4, 4, ".pcf.gz");
    EXPECT_EQ(Draw(text, {pcf}, "\r\n").art, named.text) << pcf;
  }
}

}  // namespace
}  // namespace tilemo
