// Drawing by encoding over the real fonts of Debian's packages (installed by scripts/setup.sh),
// and against the named path on the fonts whose every glyph fills the font's box.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_draw.h"
#include "sources/by_name/named_source.h"
#include "text/cp932.h"

namespace tilemo {
namespace {

const std::string kMisc = "/usr/share/fonts/X11/misc/";

std::string SourceFont(const std::string& name) { return std::string(TILEMO_SOURCE_DIR) + "/font/" + name; }

struct Drawn {
  ConversionOutcome outcome;
  std::string art;
};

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

std::size_t Rows(const std::string& art) { return static_cast<std::size_t>(std::count(art.begin(), art.end(), '\n')); }
std::size_t Columns(const std::string& art) { return art.find('\n'); }

struct RealFontCase {
  const char* what;
  std::vector<std::string> fonts;
  std::string text;
  std::size_t rows;
  std::size_t columns;
  std::vector<std::size_t> leftOut;
};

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
  }
}

TEST(RealFontsByEncoding, ItalicAndProportionalFontsKeepTheirBaseline) {
  // The descender of g reaches below the baseline; the italic A leans into the next cell.
  const Drawn italic = Draw("Ag", {kMisc + "shnm8x16ri.pcf.gz"});
  const Drawn upright = Draw("Ag", {kMisc + "shnm8x16r.pcf.gz"});
  EXPECT_EQ(Rows(italic.art), 16u);
  EXPECT_NE(italic.art, upright.art);
  EXPECT_EQ(Columns(italic.art), Columns(upright.art));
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
    const std::string pcf = kMisc + std::string(name).replace(std::string(name).size() - 4, 4, ".pcf.gz");
    EXPECT_EQ(Draw(text, {pcf}, "\r\n").art, named.text) << pcf;
  }
}

}  // namespace
}  // namespace tilemo
