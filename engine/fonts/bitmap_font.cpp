#include "fonts/bitmap_font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "fonts/bdf_by_encoding.h"
#include "files/font_format_error.h"
#include "files/font_signature.h"
#include "files/gzip_source.h"
#include "fonts/pcf_reader.h"

namespace tilemo {

namespace {

// What the first bytes of the source say it is; the source is left at its top.
FontSignature Recognise(SeekableSource& source, const std::string& path) {
  source.Seek(0);
  char start[kSignatureBytes];
  const std::size_t got = ReadFully(source, start, sizeof start);
  source.Seek(0);
  if (got == 0) throw FontFormatError(path, "empty file, not a font");
  return SignatureOf(std::string_view(start, got));
}

bool IsBitmapFont(FontSignature content) { return content == FontSignature::kBdf || content == FontSignature::kPcf; }

[[noreturn]] void NotAFont(const std::string& path, bool compressed) {
  throw FontFormatError(path, compressed ? "gzip-compressed, but not a BDF or PCF font inside" : kNotAFont);
}

// Runs read(source, content, compressed) on the font's bytes, decompressed if need be.
// A BDF's byte order mark is passed over before it.
template <typename Read>
auto WithFontBytes(SeekableSource& file, const std::string& path, MemoryBudget& budget,
                   std::size_t gzipBlock, Read read) {
  FontSignature content = Recognise(file, path);
  if (content == FontSignature::kGzip) {
    GzipSource inflated(file, path, &budget, GzipSource::kDefaultMaxOutput, gzipBlock);
    content = Recognise(inflated, path);
    if (!IsBitmapFont(content)) NotAFont(path, true);
    return read(inflated, content, true);
  }
  if (!IsBitmapFont(content)) NotAFont(path, false);
  return read(file, content, false);
}

// Passes over a byte order mark, tolerated before a BDF's first line; without one the source
// is left at its top.
void PassByteOrderMark(SeekableSource& source) {
  char mark[3] = {};
  if (ReadFully(source, mark, 3) == 3 && std::memcmp(mark, "\xEF\xBB\xBF", 3) == 0) return;
  source.Seek(0);
}

// Small blocks for a header: a listing reads a few KiB of each file.
constexpr std::size_t kHeaderGzipBlock = 4 * 1024;

// How long a gzip file's data probably is: its last 4 bytes, the last member's length modulo
// 2^32 (ISIZE), which for a font of one member, as gzip makes them, is the whole font's; 0 when
// the file does not tell its size, or for a length no font of that file could have (more than
// a font may inflate to, or than 64 times the file: fonts shrink to a third or so). The file is
// left at its top.
std::size_t InflatedLengthHint(SeekableSource& file) {
  constexpr std::uint64_t kGzipFraming = 18;  // the smallest member's header and trailer
  const auto size = file.Size();
  if (!size || *size < kGzipFraming) return 0;
  unsigned char trailer[4];
  file.Seek(*size - sizeof trailer);
  const std::size_t got = ReadFully(file, reinterpret_cast<char*>(trailer), sizeof trailer);
  file.Seek(0);
  if (got != sizeof trailer) return 0;
  const std::uint64_t length = std::uint64_t{trailer[0]} | std::uint64_t{trailer[1]} << 8 |
                               std::uint64_t{trailer[2]} << 16 | std::uint64_t{trailer[3]} << 24;
  if (length > GzipSource::kDefaultMaxOutput || length > 64 * *size) return 0;
  return static_cast<std::size_t>(length);
}

}  // namespace

std::optional<std::string> InflateWholeFont(SeekableSource& file, const std::string& path, MemoryBudget& budget) {
  if (Recognise(file, path) != FontSignature::kGzip) return std::nullopt;
  const std::size_t expected = InflatedLengthHint(file);
  GzipSource inflated(file, path, &budget);
  return ReadToEnd(inflated, budget, expected);
}

FontHeader ReadFontHeader(SeekableSource& file, const std::string& path, MemoryBudget& budget) {
  return WithFontBytes(file, path, budget, kHeaderGzipBlock,
                       [&](SeekableSource& bytes, FontSignature content, bool compressed) {
                         FontHeader header;
                         if (content == FontSignature::kPcf) {
                           header = ReadPcfHeader(bytes, path, budget);
                         } else {
                           PassByteOrderMark(bytes);
                           header = ReadBdfHeader(bytes, path, budget);
                         }
                         header.compressed = compressed;
                         return header;
                       });
}

BitmapFont ReadBitmapFont(SeekableSource& file, const std::string& path, const WantedCodes& wanted,
                            MemoryBudget& budget) {
  return WithFontBytes(file, path, budget, GzipSource::kDefaultInputBlock,
                       [&](SeekableSource& bytes, FontSignature content, bool compressed) {
                         BitmapFont font;
                         if (content == FontSignature::kPcf) {
                           font = ReadPcf(bytes, path, wanted, budget);
                         } else {
                           PassByteOrderMark(bytes);
                           font = ReadBdfByEncoding(bytes, path, wanted, budget);
                         }
                         font.header.compressed = compressed;
                         return font;
                       });
}

}  // namespace tilemo
