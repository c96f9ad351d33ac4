#include "sources/outline/outline_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "core/conversion.h"
#include "core/vertical_block.h"
#include "engine_draw.h"
#include "files/font_file.h"
#include "files/font_format_error.h"
#include "font_builder.h"
#include "fonts/encoded_bitmap_font.h"
#include "freetype_reference.h"
#include "sources/by_encoding/source_by_encoding.h"
#include "sources/outline/outline_face_info.h"
#include "test_support.h"
#include "text/display_width.h"
#include "text/utf8.h"

namespace tilemo {
namespace {

using testing::DrawReference;
using testing::ReferenceFont;
using testing::ReferenceGlyph;
using testing::RenderWithFreeType;

const std::string kIpaGothic = TILEMO_IPA_GOTHIC;
const std::string kDejaVuSans = TILEMO_DEJAVU_SANS;
const std::string kDroidFallback = TILEMO_DROID_FALLBACK;

#define SKIP_WITHOUT(font)                                                                     \
  if ((font).empty()) GTEST_SKIP() << #font " is not installed (see tests/CMakeLists.txt)"

std::u32string Characters(const std::string& utf8) {
  std::u32string characters;
  for (std::size_t at = 0; at < utf8.size();) characters += NextUtf8(utf8, at);
  return characters;
}

// A byte source that counts what is read through it, and may refuse to seek like a pipe.
class CountingSource : public SeekableSource {
 public:
  explicit CountingSource(std::string bytes, bool canSeek = true) : bytes_(std::move(bytes)), canSeek_(canSeek) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t n = bytes_.Read(buffer, capacity);
    read += n;
    return n;
  }
  void Seek(std::uint64_t offset) override {
    if (!canSeek_) throw std::logic_error("a pipe cannot seek");
    bytes_.Seek(offset);
  }
  bool CanSeek() const override { return canSeek_; }
  std::size_t read = 0;

 private:
  StringByteSource bytes_;
  bool canSeek_;
};

struct Drawn {
  ConversionOutcome outcome;
  std::string art;
};

Drawn DrawWith(SourceByEncoding& source, const std::string& text, const std::vector<std::string>& cells,
               const ArtLayout& layout = testing::OnePiece("\n")) {
  StringSink sink;
  Drawn drawn;
  // More than two cells are shades; two are the ink and the blank.
  ArtRequest request{text, cells.back(), cells.front(), TextForm::kUtf8, &source};
  if (cells.size() > 2) request.shades = &cells;
  drawn.outcome = DrawArt(request, layout, sink);
  drawn.art = sink.text;
  return drawn;
}

// The outline font file at path as the only font of a source, its file open for the source's life.
class OutlineSource {
 public:
  OutlineSource(const std::string& path, int size, std::vector<std::string> shades = {}, long face = 0)
      : file_((testing::FontFileBytes(path), FilePath(path))) {
    std::vector<std::unique_ptr<CodedFont>> fonts;
    const OutlineRendering rendering = shades.empty() ? OutlineRendering::kMonochrome : OutlineRendering::kGrey;
    fonts.push_back(std::make_unique<OutlineFont>(FontInput{&file_, path}, face, size, rendering));
    source_.emplace(std::move(fonts));
  }
  SourceByEncoding& source() { return *source_; }

 private:
  FontFile file_;
  std::optional<SourceByEncoding> source_;
};

// FreeType's own art of the text's glyphs, the characters without one left out.
std::string ReferenceArt(const std::string& path, long face, int size, const std::string& text,
                         const std::vector<std::string>& cells, bool grey) {
  const ReferenceFont font = RenderWithFreeType(path, face, size, grey, Characters(text));
  std::vector<const ReferenceGlyph*> glyphs;
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    if (font.has[i]) glyphs.push_back(&font.glyphs[i]);
  }
  return DrawReference(glyphs, font.ascent, font.descent, cells);
}

// Where a table of a TrueType file lies: its offset and length from the table directory.
std::pair<std::size_t, std::size_t> TableOf(const std::string& font, const char* tag) {
  auto big32 = [&font](std::size_t at) {
    std::size_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(font[at + i]);
    return value;
  };
  const std::size_t tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
  for (std::size_t t = 0; t < tables; ++t) {
    if (font.compare(12 + 16 * t, 4, tag) == 0) return {big32(12 + 16 * t + 8), big32(12 + 16 * t + 12)};
  }
  return {0, 0};
}

const std::vector<std::string> kTwoCells = {".", "#"};
const std::vector<std::string> kBlocks = {" ", "░", "▒", "▓", "█"};  // ' ░▒▓█'

struct OutlineCase {
  const std::string* font;
  int size;
  std::string text;
};

TEST(OutlineFont, MonochromeArtIsFreeTypesBitmapsPlacedByTheirMetrics) {
  // Sizes with and without descent, wide and narrow glyphs, negative left bearings (j) and
  // glyphs reaching past their advance.
  const OutlineCase cases[] = {
      {&kIpaGothic, 16, "日本語あAg"},  // 日本語あAg
      {&kIpaGothic, 24, "あ"},
      {&kIpaGothic, 7, "漢字 jq"},
      {&kDejaVuSans, 13, "Hello, jig! fj"},
      {&kDejaVuSans, 40, "Wave"},
  };
  for (const OutlineCase& c : cases) {
    if (c.font->empty()) continue;
    SCOPED_TRACE(*c.font + " at " + std::to_string(c.size) + ": " + c.text);
    OutlineSource outline(*c.font, c.size);
    EXPECT_EQ(DrawWith(outline.source(), c.text, kTwoCells).art, ReferenceArt(*c.font, 0, c.size, c.text, kTwoCells, false));
  }
}

TEST(OutlineFont, GreyArtTakesEachPixelsShadeByCoverageAndTheLargerWhereGlyphsOverlap) {
  SKIP_WITHOUT(kDejaVuSans);
  // At this size the f's and T's edges reach over their neighbours': the overlapping pixels
  // take the larger coverage.
  const std::string text = "fTVrf\\j æ";
  {
    const ReferenceFont font = RenderWithFreeType(kDejaVuSans, 0, 30, true, Characters("fT"));
    ASSERT_TRUE(testing::InkOverlaps({&font.glyphs[0], &font.glyphs[1]})) << "the fixture must overlap";
  }
  const std::vector<std::vector<std::string>> shades = {kBlocks, {"-", "#"}, {"a", "bb", "ccc"}};
  for (const auto& cells : shades) {
    SCOPED_TRACE(cells.size());
    OutlineSource outline(kDejaVuSans, 30, cells);
    EXPECT_EQ(DrawWith(outline.source(), text, cells).art, ReferenceArt(kDejaVuSans, 0, 30, text, cells, true));
  }
  if (!kIpaGothic.empty()) {
    OutlineSource outline(kIpaGothic, 20, kBlocks);
    EXPECT_EQ(DrawWith(outline.source(), "字g", kBlocks).art,  // 字g
              ReferenceArt(kIpaGothic, 0, 20, "字g", kBlocks, true));
  }
}

testing::TestFont TallLatin() {
  // Taller than IPAGothic at 12 pixels above the baseline, and shallower below it.
  testing::TestFont font;
  font.ascent = 14;
  font.descent = 1;
  font.glyphs = {{'A', 0, 0, 3, {"##", "#.", "##"}}};
  return font;
}

TEST(OutlineFont, MixesWithBitmapFontsOnOneBaselineEachCharacterFromTheFirstThatHasIt) {
  SKIP_WITHOUT(kIpaGothic);
  const std::string bdf = testing::MakeBdf(TallLatin());
  const ReferenceFont ipa = RenderWithFreeType(kIpaGothic, 0, 12, false, Characters("Aあ"));  // Aあ
  const ReferenceFont ipaGrey = RenderWithFreeType(kIpaGothic, 0, 12, true, Characters("Aあ"));
  const ReferenceGlyph bitmapA = ReferenceGlyph::FromPicture(0, 0, 3, {"##", "#.", "##"});
  const int ascent = std::max(14, ipa.ascent);
  const int descent = std::max(1, ipa.descent);
  for (const bool bitmapFirst : {true, false}) {
    for (const bool grey : {false, true}) {
      SCOPED_TRACE(std::string(bitmapFirst ? "bitmap first" : "outline first") + (grey ? ", grey" : ""));
      StringByteSource bitmapBytes(bdf);
      FontFile outlineFile{FilePath(kIpaGothic)};
      std::vector<std::unique_ptr<CodedFont>> fonts;
      fonts.push_back(std::make_unique<EncodedBitmapFont>(FontInput{&bitmapBytes, "latin.bdf"}));
      fonts.push_back(std::make_unique<OutlineFont>(FontInput{&outlineFile, kIpaGothic}, 0, 12,
                                                    grey ? OutlineRendering::kGrey : OutlineRendering::kMonochrome));
      if (!bitmapFirst) std::swap(fonts[0], fonts[1]);
      const std::vector<std::string>& cells = grey ? kBlocks : kTwoCells;
      SourceByEncoding source(std::move(fonts));
      const ReferenceFont& outline = grey ? ipaGrey : ipa;
      // A bitmap glyph among grey ones is the first or the last cell.
      const ReferenceGlyph* a = bitmapFirst ? &bitmapA : &outline.glyphs[0];
      EXPECT_EQ(DrawWith(source, "Aあ", cells).art, DrawReference({a, &outline.glyphs[1]}, ascent, descent, cells));
    }
  }
}

TEST(OutlineFont, CharactersOfGlyphIndexZeroAreLeftOut) {
  SKIP_WITHOUT(kIpaGothic);
  OutlineSource outline(kIpaGothic, 16);
  // U+0E01 (Thai) and U+10FFFD (private use) are not in IPAGothic.
  const Drawn some = DrawWith(outline.source(), "กあ􏿽", kTwoCells);
  EXPECT_EQ(some.outcome.leftOut, (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(some.art, ReferenceArt(kIpaGothic, 0, 16, "あ", kTwoCells, false));
  const Drawn none = DrawWith(outline.source(), "ก", kTwoCells);
  EXPECT_EQ(none.outcome.refusal, Refusal::kNotInFont);
}

TEST(OutlineFont, AFaceOfACollectionByItsIndex) {
  SKIP_WITHOUT(kIpaGothic);
  SKIP_WITHOUT(kDejaVuSans);
  const std::string collection = testing::MakeCollection(std::vector<std::string>{testing::ReadFile(kDejaVuSans), testing::ReadFile(kIpaGothic)});
  testing::ScratchDir scratch;
  const std::string path = scratch.path() + "/both.ttc";
  testing::WriteFile(path, collection);
  const std::string text = "gあ";  // gあ: the DejaVu g differs from IPAGothic's
  for (const long face : {0L, 1L}) {
    OutlineSource outline(path, 16, {}, face);
    EXPECT_EQ(DrawWith(outline.source(), text, kTwoCells).art,
              ReferenceArt(face == 0 ? kDejaVuSans : kIpaGothic, 0, 16, text, kTwoCells, false))
        << "face " << face;
  }
  OutlineSource past(path, 16, {}, 2);
  try {
    DrawWith(past.source(), text, kTwoCells);
    ADD_FAILURE() << "face 2 drew";
  } catch (const FontFormatError& error) {
    EXPECT_EQ(std::string(error.what()), path + ": has 2 faces; no face 2");
  }

  StringByteSource bytes(collection);
  MemoryBudget budget(64u << 20);
  const OutlineFaceInfo info = ReadOutlineFaceInfo(bytes, "both.ttc", 1, budget);
  EXPECT_EQ(info.format, "TrueType collection");
  EXPECT_EQ(info.faces, 2);
  EXPECT_EQ(info.families, (std::vector<std::string>{"IPAGothic", "IPAゴシック"}));
}

TEST(OutlineFont, BrokenFilesAreRefusedByNameWithFreeTypesWords) {
  SKIP_WITHOUT(kIpaGothic);
  const std::string whole = testing::ReadFile(kIpaGothic);
  // With its glyph outlines overwritten, the face opens and its glyphs do not.
  std::string badOutlines = whole;
  const auto [glyf, glyfLength] = TableOf(whole, "glyf");
  ASSERT_GT(glyfLength, 0u);
  std::fill(badOutlines.begin() + glyf, badOutlines.begin() + glyf + glyfLength, '\xff');
  struct Broken {
    std::string bytes;
    std::string message;
  };
  const Broken cases[] = {
      {whole.substr(0, 2000), "broken.ttf: cannot open the face: unknown file format"},
      {std::string("OTTO", 4), "broken.ttf: cannot open the face: invalid stream operation"},
      {badOutlines, "broken.ttf: cannot render U+3042 (glyph 598): invalid composite glyph"},
  };
  for (const Broken& c : cases) {
    StringByteSource bytes(c.bytes);
    std::vector<std::unique_ptr<CodedFont>> fonts;
    fonts.push_back(std::make_unique<OutlineFont>(FontInput{&bytes, "broken.ttf"}, 0, 16, OutlineRendering::kMonochrome));
    SourceByEncoding source(std::move(fonts));
    try {
      DrawWith(source, "あ", kTwoCells);
      ADD_FAILURE() << "drew from " << c.message;
    } catch (const FontFormatError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(OutlineFont, EachGlyphIsRenderedOnceAndAPipeIsReadOnce) {
  SKIP_WITHOUT(kIpaGothic);
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "pipe" : "file");
    CountingSource bytes(testing::ReadFile(kIpaGothic), !pipe);
    std::vector<std::unique_ptr<CodedFont>> fonts;
    fonts.push_back(std::make_unique<OutlineFont>(FontInput{&bytes, "ipag.ttf"}, 0, 16, OutlineRendering::kMonochrome));
    SourceByEncoding source(std::move(fonts));
    const std::string first = DrawWith(source, "あい", kTwoCells).art;  // あい
    const std::size_t read = bytes.read;
    EXPECT_EQ(DrawWith(source, "いああ", kTwoCells).art, ReferenceArt(kIpaGothic, 0, 16, "いああ", kTwoCells, false));
    EXPECT_EQ(bytes.read, read) << "glyphs drawn before are not read again";
    // IPAGothic draws the wave dash 〜 and the full-width tilde ～ with one glyph.
    const std::string dash = DrawWith(source, "〜", kTwoCells).art;
    const std::size_t dashRead = bytes.read;
    EXPECT_EQ(DrawWith(source, "～", kTwoCells).art, dash);
    EXPECT_EQ(bytes.read, dashRead) << "a glyph shared by two characters is rendered once";
    const std::size_t sharedRead = bytes.read;
    DrawWith(source, "鬱", kTwoCells);  // far from あい in the font: outside what was read ahead
    if (pipe) {
      EXPECT_EQ(bytes.read, read) << "a pipe is read once, whole";
    } else {
      EXPECT_GT(bytes.read, sharedRead) << "a new glyph is read";
    }
  }
}

TEST(OutlineFont, TheLargestSizeDrawsAndFreeTypesMemoryIsBoundByTheBudget) {
  SKIP_WITHOUT(kIpaGothic);
  {
    OutlineSource outline(kIpaGothic, kMostOutlinePixelSize);
    EXPECT_EQ(DrawWith(outline.source(), "鬱", kTwoCells).art,  // 鬱
              ReferenceArt(kIpaGothic, 0, kMostOutlinePixelSize, "鬱", kTwoCells, false));
  }  // closed: Windows opens a font file for one reader at a time
  // The glyph kept takes 125 KB; FreeType's own bitmap and work as much again, which the
  // budget counts too.
  FontFile file{FilePath(kIpaGothic)};
  OutlineFont font(FontInput{&file, kIpaGothic}, 0, kMostOutlinePixelSize, OutlineRendering::kMonochrome);
  MemoryBudget opening(64u << 20);
  font.Load({}, opening);
  MemoryBudget small(200u << 10);
  EXPECT_THROW(font.Load({U'鬱'}, small), std::bad_alloc);
  EXPECT_EQ(font.Find(U'鬱'), nullptr);
}

TEST(OutlineFont, PiecesKeepEveryRowWithinTheColumnsInShades) {
  SKIP_WITHOUT(kIpaGothic);
  // Blank one column, the other shades two: every row of every piece still fits.
  const std::vector<std::string> cells = {".", "░░", "██"};
  OutlineSource outline(kIpaGothic, 12, cells);
  ArtLayout layout = testing::OnePiece("\n");
  layout.pieceSeparator = "\n";
  layout.limits.columns = 50;
  const Drawn drawn = DrawWith(outline.source(), "日本語のテキスト", cells, layout);
  std::size_t rows = 0;
  for (std::size_t start = 0; start < drawn.art.size();) {
    const std::size_t end = drawn.art.find('\n', start);
    EXPECT_LE(DisplayColumns(std::string_view(drawn.art).substr(start, end - start)), 50u);
    start = end + 1;
    ++rows;
  }
  EXPECT_GT(rows, 13u) << "broken into pieces";
}

TEST(OutlineFont, OutlineFontsAreToldByTheirFirstBytes) {
  const std::pair<std::string, bool> cases[] = {
      {std::string("\x00\x01\x00\x00rest", 8), true}, {"true....", true}, {"OTTO....", true}, {"ttcf....", true},
      {"STARTFONT 2.1", false}, {std::string("\x01\x66\x63\x70", 4), false}, {"OTT", false}, {"", false}};
  for (const auto& [bytes, outline] : cases) {
    StringByteSource source(bytes);
    EXPECT_EQ(IsOutlineFont(source), outline) << bytes;
    char first = 0;
    EXPECT_EQ(source.Read(&first, 1), bytes.empty() ? 0u : 1u) << "the source is back at its start";
  }
}

// The ink of a character set vertically, as its own vertical form draws it and as the fallback
// for fonts without one (turned, or moved to the upper right) does: row and column of every
// inked pixel.
std::set<std::pair<std::size_t, std::size_t>> VerticalInk(GlyphLine& line, GlyphLine* forms, char32_t c,
                                                           MemoryBudget& budget) {
  const std::unique_ptr<PixelRows> block = VerticalBlock(line, forms, {c}, {{0, 1}}, budget);
  std::set<std::pair<std::size_t, std::size_t>> ink;
  std::vector<std::uint8_t> levels(block->width());
  for (std::size_t row = 0; row < block->height(); ++row) {
    block->Fill(row, 0, block->width(), levels.data(), nullptr);
    for (std::size_t column = 0; column < block->width(); ++column) {
      if (levels[column] >= kInkLevel) ink.insert({row, column});
    }
  }
  return ink;
}

TEST(OutlineFont, VerticalFallbackSetsPunctuationWhereTheFontsOwnVerticalFormsAre) {
  // IPAGothic carries vertical forms as OpenType alternates, Droid Sans Fallback as vertical
  // presentation forms: the fallback for fonts without them (bitmap fonts) must land where
  // they do: brackets, the long vowel mark and the ellipsis turned into the same band of the
  // cell, running the way the forms run; the comma and the full stop moved to the upper right
  // quarter, where the forms are; the small kana nudged where the font's own are.
  enum class Set { kTurned, kUpperRight, kNudged };
  const struct {
    char32_t c;
    Set set;
  } cases[] = {{U'「', Set::kTurned},     {U'」', Set::kTurned},     {U'（', Set::kTurned},
               {U'）', Set::kTurned},     {U'『', Set::kTurned},     {U'ー', Set::kTurned},
               {U'…', Set::kTurned},      {U'、', Set::kUpperRight}, {U'。', Set::kUpperRight},
               {U'ぁ', Set::kNudged},     {U'ッ', Set::kNudged}};
  for (const std::string* font : {&kIpaGothic, &kDroidFallback}) {
    if (font->empty()) continue;
    SCOPED_TRACE(*font);
    OutlineSource outline(*font, 32);
    for (const auto& c : cases) {
      SCOPED_TRACE(static_cast<unsigned>(c.c));
      MemoryBudget budget;
      std::string text;
      AppendUtf8(text, c.c);
      const std::unique_ptr<GlyphLine> line = outline.source().Read(text, budget);
      const std::unique_ptr<GlyphLine> forms = outline.source().ReadVerticalForms(text, budget);
      // Droid Sans Fallback has no …, and presentation forms of neither ー nor the small kana.
      if (font == &kDroidFallback && (!line->HasGlyph(0) || c.c == U'ー' || c.set == Set::kNudged)) continue;
      ASSERT_TRUE(forms->HasGlyph(0)) << "the font has a vertical form";
      const auto own = VerticalInk(*line, forms.get(), c.c, budget);
      const std::size_t outlineHeight = VerticalBlock(*line, nullptr, {c.c}, {{0, 1}}, budget)->height();
      const auto fallback = VerticalInk(*line, nullptr, c.c, budget);
      ASSERT_FALSE(own.empty());
      ASSERT_FALSE(fallback.empty());
      ASSERT_NE(own, VerticalInk(*line, nullptr, 0, budget)) << "the form is not the horizontal glyph";
      auto box = [](const std::set<std::pair<std::size_t, std::size_t>>& ink) {
        std::size_t top = SIZE_MAX, bottom = 0, left = SIZE_MAX, right = 0;
        for (const auto& [row, column] : ink) {
          top = std::min(top, row);
          bottom = std::max(bottom, row);
          left = std::min(left, column);
          right = std::max(right, column);
        }
        return std::vector<std::size_t>{top, bottom, left, right};
      };
      const std::vector<std::size_t> ownBox = box(own);
      const std::vector<std::size_t> fallbackBox = box(fallback);
      // The centres of the ink, doubled to stay whole.
      const std::size_t ownRow = ownBox[0] + ownBox[1];
      const std::size_t ownColumn = ownBox[2] + ownBox[3];
      const std::size_t fallbackRow = fallbackBox[0] + fallbackBox[1];
      const std::size_t fallbackColumn = fallbackBox[2] + fallbackBox[3];
      switch (c.set) {
        case Set::kTurned: {
          // The font's form is its own drawing, wider or narrower: the same band of the cell,
          // running the same way.
          const bool ownLies = ownBox[3] - ownBox[2] > ownBox[1] - ownBox[0];
          const bool fallbackLies = fallbackBox[3] - fallbackBox[2] > fallbackBox[1] - fallbackBox[0];
          EXPECT_EQ(ownLies, fallbackLies);
          EXPECT_NEAR(static_cast<double>(ownLies ? ownRow : ownColumn),
                      static_cast<double>(fallbackLies ? fallbackRow : fallbackColumn), 12.0);
          break;
        }
        case Set::kUpperRight: {
          const std::size_t height = 2 * outlineHeight;
          EXPECT_LT(ownRow, height / 2);
          EXPECT_LT(fallbackRow, height / 2);
          EXPECT_GT(ownColumn, 32u);
          EXPECT_GT(fallbackColumn, 32u);
          [[fallthrough]];
        }
        case Set::kNudged:
          EXPECT_NEAR(static_cast<double>(ownRow), static_cast<double>(fallbackRow), 16.0);
          EXPECT_NEAR(static_cast<double>(ownColumn), static_cast<double>(fallbackColumn), 16.0);
          break;
      }
    }
  }
}

TEST(OutlineFont, VerticalFormsAreTheFontsOwnAndOnlyWhereItHasThem) {
  SKIP_WITHOUT(kIpaGothic);
  // IPAGothic files its vertical forms under the kana and han scripts, not the default one:
  // 、 and ー, which belong to no script of their own, have them all the same; あ and 日 have
  // none, nor does a character the font lacks.
  OutlineSource outline(kIpaGothic, 24);
  MemoryBudget budget;
  const std::unique_ptr<GlyphLine> forms = outline.source().ReadVerticalForms("「あ、日ー〜\U0001F600", budget);
  ASSERT_EQ(forms->characters(), 7u);
  const bool expected[] = {true, false, true, false, true, true, false};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(forms->HasGlyph(i), expected[i]) << i;
}

TEST(OutlineFont, VerticalAlternatesThatContradictThePresentationFormsAreNotUsed) {
  SKIP_WITHOUT(kDroidFallback);
  // Droid Sans Fallback's alternate for ー is an ideograph, as its alternates for 、 and 「 are,
  // which its presentation forms contradict: ー has no vertical form (it is turned instead),
  // and 、 and 「 are their presentation forms.
  OutlineSource outline(kDroidFallback, 24);
  MemoryBudget budget;
  const std::unique_ptr<GlyphLine> line = outline.source().Read("ー、「", budget);
  const std::unique_ptr<GlyphLine> forms = outline.source().ReadVerticalForms("ー、「", budget);
  const std::unique_ptr<GlyphLine> presentation = outline.source().Read("\uFE11\uFE41", budget);
  ASSERT_TRUE(line->HasGlyph(0));
  EXPECT_FALSE(forms->HasGlyph(0));
  for (std::size_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(forms->HasGlyph(i));
    const Placement own = forms->Place({i, 1}, budget);
    const Placement form = presentation->Place({i - 1, 1}, budget);
    EXPECT_EQ(std::get<MetricPlacement>(own).glyphs.at(0).glyph, std::get<MetricPlacement>(form).glyphs.at(0).glyph);
  }
}

}  // namespace
}  // namespace tilemo
