#include "writers/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "writers/art_sink.h"

namespace tilemo {
namespace {

// Rows held as text, a character a pixel: '.' blank; a letter drawn by the character (as drawn)
// of its place in the alphabet, 'a' the first: lower case at full ink, upper case at level 96.
class LetterRows : public PixelRows {
 public:
  explicit LetterRows(std::vector<std::string> rows) : rows_(std::move(rows)) {}
  std::size_t height() const override { return rows_.size(); }
  std::size_t width() const override { return rows_.empty() ? 0 : rows_[0].size(); }
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override {
    for (std::size_t i = 0; i < count; ++i) {
      const char c = rows_[row][from + i];
      const bool lower = c >= 'a' && c <= 'z';
      const bool upper = c >= 'A' && c <= 'Z';
      levels[i] = lower ? 255 : upper ? 96 : 0;
      if (drawnBy != nullptr) drawnBy[i] = lower ? c - 'a' : upper ? c - 'A' : kNoDrawer;
    }
  }
  InkBox Ink(std::uint8_t threshold) const override {
    InkBox box;
    std::vector<std::uint8_t> levels(width());
    for (std::size_t row = 0; row < height(); ++row) {
      Fill(row, 0, width(), levels.data(), nullptr);
      for (std::size_t column = 0; column < width(); ++column) {
        if (levels[column] != 0 && levels[column] >= threshold) box.Add({row, row + 1, column, column + 1});
      }
    }
    return box;
  }

 private:
  std::vector<std::string> rows_;
};

using Rgba = std::array<std::uint8_t, 4>;

// A PNG as libpng reads it back: its header, its pixels as 8-bit RGBA and its text chunks.
struct ReadPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  std::vector<std::vector<Rgba>> rows;
  struct Text {
    std::string key;
    std::string text;
    std::string lang;
    int compression = 0;
  };
  std::vector<Text> texts;
};

struct ReadState {
  const std::string* bytes;
  std::size_t at = 0;
};

[[noreturn]] void ReadError(png_structp, png_const_charp message) { throw std::runtime_error(message); }
void ReadWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep into, std::size_t size) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  if (size > state->bytes->size() - state->at) png_error(png, "the PNG ends early");
  std::copy_n(state->bytes->data() + state->at, size, reinterpret_cast<char*>(into));
  state->at += size;
}

ReadPng Read(const std::string& bytes) {
  struct Handles {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &ReadError, &ReadWarning);
    png_infop info = png_create_info_struct(png);
    ~Handles() { png_destroy_read_struct(&png, &info, nullptr); }
  } handles;
  png_structp png = handles.png;
  png_infop info = handles.info;
  ReadState state{&bytes};
  png_set_read_fn(png, &state, &ReadBytes);
  png_read_info(png, info);
  ReadPng read;
  png_get_IHDR(png, info, &read.width, &read.height, &read.bitDepth, &read.colorType, &read.interlace, nullptr,
               nullptr);
  if (read.bitDepth == 8 && read.colorType == PNG_COLOR_TYPE_PALETTE) {
    // A palette picture read as RGBA: its entries, and their alpha where tRNS gives one.
    png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
      png_set_tRNS_to_alpha(png);
    } else {
      png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
  } else if (read.bitDepth != 8 || read.colorType != PNG_COLOR_TYPE_RGB_ALPHA) {
    return read;
  }
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  for (png_uint_32 y = 0; y < read.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    std::vector<Rgba>& pixels = read.rows.emplace_back(read.width);
    for (png_uint_32 x = 0; x < read.width; ++x) std::copy_n(&row[4 * x], 4, pixels[x].begin());
  }
  png_read_end(png, info);
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < count; ++i) {
    read.texts.push_back({texts[i].key, texts[i].text, texts[i].lang != nullptr ? texts[i].lang : "",
                          texts[i].compression});
  }
  EXPECT_EQ(state.at, bytes.size()) << "bytes after the PNG's end";
  return read;
}

// Writes the document through a StringSink.
std::string Written(const ArtDocument& document, const std::vector<const PixelRows*>& blocks) {
  PngWriter writer;
  EXPECT_FALSE(writer.Bytes(document, blocks).has_value());
  StringSink sink;
  SinkWriter out(sink);
  writer.Write(document, blocks, out);
  out.Flush();
  return sink.text;
}

// The inks of the characters a, b and c.
InkPalette ThreeInks() {
  InkPalette palette;
  palette.inks = {Rgb{255, 0, 0}, Rgb{0, 128, 0}, Rgb{0, 0, 255}};
  palette.inkOf = {0, 1, 2};
  palette.inkGiven = true;
  return palette;
}

using Legend = std::vector<std::pair<char, Rgba>>;

// The picture's pixels as the legend's characters, '?' for a colour it lacks.
std::vector<std::string> Picture(const ReadPng& read, const Legend& legend) {
  std::vector<std::string> picture;
  for (const std::vector<Rgba>& pixels : read.rows) {
    std::string& line = picture.emplace_back();
    for (const Rgba& pixel : pixels) {
      const auto found =
          std::find_if(legend.begin(), legend.end(), [&](const std::pair<char, Rgba>& entry) { return entry.second == pixel; });
      line += found != legend.end() ? found->first : '?';
    }
  }
  return picture;
}

TEST(PngWriter, EveryPixelOfThePicture) {
  // Without a blank colour: the ink at its level's opacity, blank pixels transparent.
  const Legend clear = {{'.', {0, 0, 0, 0}},
                        {'a', {255, 0, 0, 255}},
                        {'b', {0, 128, 0, 255}},
                        {'c', {0, 0, 255, 255}},
                        {'A', {255, 0, 0, 96}},
                        {'B', {0, 128, 0, 96}}};
  // On yellow: every pixel opaque, the shade of red 96/255 of the way from yellow to red.
  const Legend onYellow = {{'.', {255, 255, 0, 255}},
                           {'a', {255, 0, 0, 255}},
                           {'c', {0, 0, 255, 255}},
                           {'A', {255, 159, 0, 255}}};
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> blocks;
    std::size_t scale;
    std::size_t gap;
    bool yellow;  // the blank's colour; else none
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {"each character its ink, a shade its level as opacity", {{"abc", "A.a"}}, 1, 1, false, {"abc", "A.a"}},
      {"blocks one below the other, the gap between two, a narrower block blank on its right",
       {{"ab", "ba"}, {"c"}, {"a"}},
       1,
       2,
       false,
       {"ab", "ba", "..", "..", "c.", "..", "..", "a."}},
      {"no gap", {{"a"}, {"bc"}}, 1, 0, false, {"a.", "bc"}},
      {"blank rows of a block kept", {{"..", ".a", ".."}}, 1, 1, false, {"..", ".a", ".."}},
      {"every pixel scale × scale, the gap too",
       {{"aB"}, {"c"}},
       2,
       1,
       false,
       {"aaBB", "aaBB", "....", "....", "cc..", "cc.."}},
      {"a blank colour: the blank, the gap and the right of a narrower block in it, shades laid over it",
       {{"c"}, {"aA."}},
       1,
       1,
       true,
       {"c..", "...", "aA."}},
      {"no blocks: one blank pixel", {}, 1, 1, false, {"."}},
      {"no blocks on a blank colour: one pixel of it", {}, 3, 1, true, {"."}},
      {"a block of no pixels: one blank pixel", {{}}, 1, 1, false, {"."}},
  };
  for (const Case& c : cases) {
    std::vector<LetterRows> held;
    for (const std::vector<std::string>& rows : c.blocks) held.emplace_back(rows);
    std::vector<const PixelRows*> blocks;
    for (const LetterRows& block : held) blocks.push_back(&block);
    ArtDocument document;
    document.scale = c.scale;
    document.gap = c.gap;
    document.palette = ThreeInks();
    if (c.yellow) document.palette.blank = Rgb{255, 255, 0};

    const ReadPng read = Read(Written(document, blocks));
    EXPECT_EQ(read.bitDepth, 8) << c.what;
    EXPECT_EQ(read.colorType, PNG_COLOR_TYPE_RGB_ALPHA) << c.what;
    EXPECT_EQ(read.interlace, PNG_INTERLACE_NONE) << c.what;
    EXPECT_EQ(read.height, c.picture.size()) << c.what;
    EXPECT_EQ(read.width, c.picture[0].size()) << c.what;
    EXPECT_EQ(Picture(read, c.yellow ? onYellow : clear), c.picture) << c.what;
  }
}

TEST(PngWriter, TheTitleInATextChunk) {
  struct Case {
    const char* what;
    std::string title;
    std::vector<std::string> chunks;  // key|text|language|compression
  };
  const Case cases[] = {
      {"ASCII: tEXt", "Hello, world", {"Title|Hello, world||tEXt"}},
      {"Japanese: iTXt in UTF-8 with the document's language", "こんにちは、世界", {"Title|こんにちは、世界|ja|iTXt"}},
      {"no title: no chunk", "", {}},
  };
  for (const Case& c : cases) {
    const LetterRows block({"a"});
    ArtDocument document;
    document.title = c.title;
    const ReadPng read = Read(Written(document, {&block}));
    std::vector<std::string> chunks;
    for (const ReadPng::Text& text : read.texts) {
      const char* kind = text.compression == PNG_TEXT_COMPRESSION_NONE   ? "tEXt"
                         : text.compression == PNG_ITXT_COMPRESSION_NONE ? "iTXt"
                                                                         : "compressed";
      chunks.push_back(text.key + "|" + text.text + "|" + text.lang + "|" + kind);
    }
    EXPECT_EQ(chunks, c.chunks) << c.what;
  }
}

// Rows that must not be drawn: as wide and tall as they say, failing the test when asked.
class UndrawnRows : public PixelRows {
 public:
  UndrawnRows(std::size_t width, std::size_t height) : width_(width), height_(height) {}
  std::size_t height() const override { return height_; }
  std::size_t width() const override { return width_; }
  void Fill(std::size_t, std::size_t, std::size_t, std::uint8_t*, std::uint32_t*) const override {
    ADD_FAILURE() << "rows drawn for a picture too large to be a PNG";
  }
  InkBox Ink(std::uint8_t) const override { return {}; }

 private:
  std::size_t width_;
  std::size_t height_;
};

TEST(PngWriter, APictureLargerThanAPngCanBeIsRefusedBeforeAnythingIsWritten) {
  constexpr std::size_t kSide = std::size_t{1} << 20;
  struct Case {
    const char* what;
    std::size_t width;
    std::size_t height;
    std::size_t blocks;
    std::size_t scale;
    std::size_t gap;
  };
  const Case cases[] = {
      {"2^31 pixels across once scaled", kSide, 1, 1, 2048, 1},
      {"2^31 pixels down once scaled", 1, kSide, 1, 2048, 1},
      {"a gap of 2^31 − 1 rows between two blocks", 1, 1, 2, 1, (std::size_t{1} << 31) - 1},
  };
  for (const Case& c : cases) {
    const UndrawnRows block(c.width, c.height);
    const std::vector<const PixelRows*> blocks(c.blocks, &block);
    ArtDocument document;
    document.scale = c.scale;
    document.gap = c.gap;
    PngWriter writer;
    StringSink sink;
    SinkWriter out(sink);
    EXPECT_THROW(writer.Write(document, blocks, out), std::bad_alloc) << c.what;
    out.Flush();
    EXPECT_EQ(sink.text, "") << c.what;
  }
}

// Rows of noise in three inks, which compress to more than SinkWriter holds, so that its sink is
// written to while libpng is still compressing.
class NoiseRows : public PixelRows {
 public:
  explicit NoiseRows(std::size_t side) : side_(side) {}
  std::size_t height() const override { return side_; }
  std::size_t width() const override { return side_; }
  void Fill(std::size_t row, std::size_t from, std::size_t count, std::uint8_t* levels,
            std::uint32_t* drawnBy) const override {
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t hash = static_cast<std::uint32_t>(row * 2654435761u ^ (from + i) * 2246822519u);
      hash ^= hash >> 15;
      hash *= 2654435761u;
      hash ^= hash >> 13;
      levels[i] = static_cast<std::uint8_t>(hash);
      if (drawnBy != nullptr) drawnBy[i] = (hash >> 8) % 3;
    }
  }
  InkBox Ink(std::uint8_t) const override { return {0, side_, 0, side_}; }

 private:
  std::size_t side_;
};

struct SinkFailure : std::runtime_error {
  SinkFailure() : std::runtime_error("the sink failed") {}
};

class FailingSink : public ArtSink {
 public:
  void Write(std::string_view) override { throw SinkFailure(); }
};

TEST(PngWriter, ASinksFailurePassesThroughLibpng) {
  // The sink's exception reaches the caller from inside png_write_row, past libpng's frames;
  // libpng's memory is freed on the way, which the sanitizer build checks. The write is made on
  // a thread of its own: frames left by an exception keep pointers to that memory, and
  // LeakSanitizer takes what a live thread's stack names for reachable.
  std::thread([] {
    const NoiseRows block(600);
    ArtDocument document;
    document.palette = ThreeInks();
    PngWriter writer;
    FailingSink sink;
    SinkWriter out(sink);
    EXPECT_THROW(writer.Write(document, {&block}, out), SinkFailure);
  }).join();
}

TEST(PngWriter, ArtOfInkAndBlankOnlyIsAPalettePictureOfTheSamePixels) {
  // Ink and blank only, three inks: a palette of the blank and the inks, every pixel as the
  // RGBA picture has it, transparent or on the blank's colour.
  const LetterRows first({"ab.", ".c."});
  const LetterRows second({"c"});
  for (const bool yellow : {false, true}) {
    ArtDocument document;
    document.scale = 2;
    document.palette = ThreeInks();
    if (yellow) document.palette.blank = Rgb{255, 255, 0};
    const ReadPng rgba = Read(Written(document, {&first, &second}));
    document.twoLevels = true;
    const std::string bytes = Written(document, {&first, &second});
    EXPECT_EQ(static_cast<unsigned char>(bytes[25]), PNG_COLOR_TYPE_PALETTE) << "the IHDR's colour type";
    const ReadPng paletted = Read(bytes);
    EXPECT_EQ(paletted.rows, rgba.rows) << yellow;
    EXPECT_EQ(paletted.rows.size(), 2u * (2 + 1 + 1));
  }
}

}  // namespace
}  // namespace tilemo
