#include "writers/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "base/memory_budget.h"

namespace tilemo {

namespace {

// The most pixels a PNG has across and down (2^31 − 1).
constexpr std::size_t kMostSide = PNG_UINT_31_MAX;
constexpr std::size_t kBytesPerPixel = 4;  // red, green, blue, alpha

// What libpng's callbacks share: the budget its memory is claimed from, and whether an
// allocation failed, which makes the error that follows a std::bad_alloc.
struct PngContext {
  MemoryBudget budget;
  bool outOfMemory = false;
};

// libpng's error callback. It must not return; it throws instead of the longjmp libpng would
// make, so the exception unwinds through libpng's C frames to PngWriter::Write.
[[noreturn]] void ThrowError(png_structp png, png_const_charp message) {
  if (static_cast<PngContext*>(png_get_error_ptr(png))->outOfMemory) throw std::bad_alloc();
  throw std::runtime_error(std::string("cannot write the PNG: ") + message);
}

// Warnings name nothing the picture lacks; there is no one to tell them to.
void IgnoreWarning(png_structp, png_const_charp) {}

png_voidp Allocate(png_structp png, png_alloc_size_t size) {
  auto* context = static_cast<PngContext*>(png_get_mem_ptr(png));
  // No exception here: libpng copes with some failed allocations, and reports the others as
  // errors, which ThrowError turns into std::bad_alloc.
  try {
    context->budget.Claim(size);
  } catch (const std::bad_alloc&) {
    context->outOfMemory = true;
    return nullptr;
  }
  void* block = std::malloc(size);
  if (block == nullptr) context->outOfMemory = true;
  return block;
}

void Release(png_structp, png_voidp block) { std::free(block); }

void WriteBytes(png_structp png, png_bytep bytes, std::size_t size) {
  static_cast<SinkWriter*>(png_get_io_ptr(png))->Append(reinterpret_cast<const char*>(bytes), size);
}

// The caller flushes the SinkWriter once the picture is whole.
void FlushNothing(png_structp) {}

// libpng's write and info structures, freed whichever way Write leaves.
class PngHandles {
 public:
  explicit PngHandles(PngContext& context) {
    png_ = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &context, &ThrowError, &IgnoreWarning, &context,
                                     &Allocate, &Release);
    if (png_ == nullptr) throw std::bad_alloc();
    info_ = png_create_info_struct(png_);
    if (info_ == nullptr) {
      png_destroy_write_struct(&png_, nullptr);
      throw std::bad_alloc();
    }
  }
  ~PngHandles() { png_destroy_write_struct(&png_, &info_); }
  PngHandles(const PngHandles&) = delete;
  PngHandles& operator=(const PngHandles&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// a + b, no more than a PNG's side; std::bad_alloc past it.
std::size_t SideSum(std::size_t a, std::size_t b) {
  if (a > kMostSide || b > kMostSide - a) throw std::bad_alloc();
  return a + b;
}

// n × scale, no more than a PNG's side; std::bad_alloc past it.
std::size_t Scaled(std::size_t n, std::size_t scale) {
  if (scale != 0 && n > kMostSide / scale) throw std::bad_alloc();
  return n * scale;
}

struct Rgba {
  png_byte r = 0;
  png_byte g = 0;
  png_byte b = 0;
  png_byte a = 0;
};

// One channel of ink over blank at level / 255, rounded.
png_byte Blend(std::uint8_t ink, std::uint8_t blank, std::uint8_t level) {
  return static_cast<png_byte>((ink * level + blank * (255 - level) + 127) / 255);
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<std::size_t> PngWriter::Bytes(const ArtDocument&, const std::vector<const PixelRows*>&) {
  return std::nullopt;
}

void PngWriter::Write(const ArtDocument& document, const std::vector<const PixelRows*>& blocks, SinkWriter& out) {
  const std::size_t scale = document.scale;
  std::size_t rows = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    rows = SideSum(rows, blocks[b]->height());
    if (b > 0) rows = SideSum(rows, document.gap);
  }
  // PNG has no picture without pixels: an empty document is one blank pixel.
  const std::size_t width = std::max<std::size_t>(Scaled(DocumentWidth(blocks), scale), 1);
  const std::size_t height = std::max<std::size_t>(Scaled(rows, scale), 1);
  if (width > SIZE_MAX / kBytesPerPixel) throw std::bad_alloc();

  PngContext context;
  // The one picture row held, claimed like libpng's own memory.
  // Art of ink and blank only, in few inks, is a palette picture: a byte a pixel instead of
  // four, a quarter of the data to filter and deflate.
  const bool paletted = document.twoLevels && document.palette.inks.size() < 256;
  const std::size_t bytesPerPixel = paletted ? 1 : kBytesPerPixel;
  context.budget.Claim(width * bytesPerPixel);
  std::vector<png_byte> row(width * bytesPerPixel);
  PngHandles handles(context);
  png_structp png = handles.png();
  png_infop info = handles.info();
  png_set_write_fn(png, &out, &WriteBytes, &FlushNothing);
  // libpng refuses pictures over a million pixels across unless told that PNG's own limit holds.
  png_set_user_limits(png, kMostSide, kMostSide);
  // Text art is long runs of few colours: a quick deflate (level 3) and the Sub filter alone
  // keep it nearly as small as the default effort (a fifth more) in a third of the time.
  png_set_compression_level(png, 3);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (paletted) {
    // Entry 0 the blank, transparent unless it has a colour; then each ink.
    std::vector<png_color> entries;
    const Rgb blankEntry = document.palette.blank.value_or(Rgb{});
    entries.push_back({blankEntry.r, blankEntry.g, blankEntry.b});
    for (const Rgb& ink : document.palette.inks) entries.push_back({ink.r, ink.g, ink.b});
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    if (!document.palette.blank) {
      png_byte clear = 0;
      png_set_tRNS(png, info, &clear, 1, nullptr);
    }
  }
  if (!document.title.empty()) {
    // tEXt holds Latin-1 only; other text goes in iTXt, which holds UTF-8 and its language.
    png_text text{};
    char key[] = "Title";
    text.key = key;
    text.text = const_cast<char*>(document.title.c_str());
    if (IsAscii(document.title)) {
      text.compression = PNG_TEXT_COMPRESSION_NONE;
    } else {
      text.compression = PNG_ITXT_COMPRESSION_NONE;
      text.lang = const_cast<char*>(document.lang.c_str());
    }
    png_set_text(png, info, &text, 1);  // copied into libpng's memory
  }
  png_write_info(png, info);

  const std::optional<Rgb>& blankColor = document.palette.blank;
  const Rgba blank = blankColor ? Rgba{blankColor->r, blankColor->g, blankColor->b, 255} : Rgba{};
  const auto put = [&row](std::size_t x, Rgba pixel) {
    png_byte* at = &row[x * kBytesPerPixel];
    at[0] = pixel.r;
    at[1] = pixel.g;
    at[2] = pixel.b;
    at[3] = pixel.a;
  };
  std::size_t written = 0;  // picture rows
  const auto writeRow = [&](std::size_t times) {
    for (std::size_t k = 0; k < times; ++k) png_write_row(png, row.data());
    written += times;
  };
  const auto blankRows = [&](std::size_t times) {
    if (paletted) {
      std::fill(row.begin(), row.end(), 0);
    } else {
      for (std::size_t x = 0; x < width; ++x) put(x, blank);
    }
    writeRow(times);
  };

  std::vector<std::uint8_t> levels(kRowStretch);
  std::vector<std::uint8_t> bits((kRowStretch + 7) / 8);
  // One ink for every character: the drawers need not be known, and the rows draw quicker.
  const bool oneInk = document.palette.inkOf.empty();
  std::vector<std::uint32_t> drawers(oneInk ? 0 : kRowStretch);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const PixelRows& block = *blocks[b];
    if (b > 0) blankRows(document.gap * scale);
    const std::size_t blockWidth = block.width();
    for (std::size_t y = 0; y < block.height(); ++y) {
      for (std::size_t from = 0; from < blockWidth; from += kRowStretch) {
        const std::size_t count = std::min(kRowStretch, blockWidth - from);
        if (paletted) {
          // Each pixel its palette entry: 0 blank, 1 + its ink's place among the inks. One ink:
          // the ink bits a byte at a time are the entries.
          png_byte* to = row.data() + from * scale;
          if (oneInk) {
            block.FillInk(y, from, count, bits.data());
            for (std::size_t i = 0; i < count; ++i, to += scale) {
              const png_byte entry = (bits[i / 8] >> (7 - i % 8)) & 1u;
              if (scale == 1) {
                *to = entry;
              } else {
                std::fill_n(to, scale, entry);
              }
            }
            continue;
          }
          block.Fill(y, from, count, levels.data(), drawers.data());
          for (std::size_t i = 0; i < count; ++i, to += scale) {
            png_byte entry = 0;
            if (levels[i] >= kInkLevel) {
              entry = static_cast<png_byte>(
                  1 + (drawers[i] >= document.palette.inkOf.size() ? 0 : document.palette.inkOf[drawers[i]]));
            }
            std::fill_n(to, scale, entry);
          }
          continue;
        }
        block.Fill(y, from, count, levels.data(), oneInk ? nullptr : drawers.data());
        for (std::size_t i = 0; i < count; ++i) {
          const std::uint8_t level = levels[i];
          Rgba pixel = blank;
          if (level != 0) {
            const Rgb ink = oneInk ? document.palette.inks.front() : document.palette.InkOf(drawers[i]);
            pixel = blankColor ? Rgba{Blend(ink.r, blankColor->r, level), Blend(ink.g, blankColor->g, level),
                                      Blend(ink.b, blankColor->b, level), 255}
                               : Rgba{ink.r, ink.g, ink.b, level};
          }
          const std::size_t x = (from + i) * scale;
          for (std::size_t k = 0; k < scale; ++k) put(x + k, pixel);
        }
      }
      // Right of a block narrower than the widest.
      if (paletted) {
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(blockWidth * scale), row.end(), 0);
      } else {
        for (std::size_t x = blockWidth * scale; x < width; ++x) put(x, blank);
      }
      writeRow(scale);
    }
  }
  if (written < height) blankRows(height - written);
  png_write_end(png, nullptr);
}

}  // namespace tilemo
