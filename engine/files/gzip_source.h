// gzip-compressed fonts (RFC 1952 around RFC 1951 deflate), decompressed as they are read, a
// block at a time, by zlib's inflate: the one library the core links besides the standard
// library (Debian's zlib natively and for Windows, the same source built for the page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/memory_budget.h"
#include "files/byte_source.h"

namespace tilemo {

/// True when bytes begin as a gzip member does (ID1 ID2 and the deflate method).
bool LooksLikeGzip(const char* bytes, std::size_t size);

/// The decompressed bytes of a gzip file, read in order. Members that follow one another are
/// read as one stream, as gzip itself does. Malformed or truncated data, a wrong check sum and
/// output beyond the limit raise FontFormatError naming the file.
class GzipSource : public SeekableSource {
 public:
  /// Most a font may decompress to; more is taken for a gzip bomb.
  static constexpr std::uint64_t kDefaultMaxOutput = kMaxFontBytes;
  /// Compressed bytes asked of the file in one read.
  static constexpr std::size_t kDefaultInputBlock = 64 * 1024;
  /// Decompressed bytes kept from the top of the stream, so that a reader that looks at the
  /// first bytes and goes back to the top does not decompress them again.
  static constexpr std::size_t kKeptTop = 4 * 1024;

  /// Reads compressed from its present position; a Seek backwards returns it to offset 0.
  /// The inflater's buffers, zlib's among them, are claimed from the budget when one is given.
  GzipSource(SeekableSource& compressed, std::string path, MemoryBudget* budget = nullptr,
             std::uint64_t maxOutput = kDefaultMaxOutput, std::size_t inputBlock = kDefaultInputBlock);
  ~GzipSource() override;
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;

  std::size_t Read(char* buffer, std::size_t capacity) override;
  /// Forwards by decompressing and dropping; backwards into the bytes kept from the top while
  /// nothing past them has been decompressed, else by starting again from the top.
  void Seek(std::uint64_t offset) override;

  /// Bytes handed out since the top of the stream.
  std::uint64_t position() const { return position_; }

 private:
  struct Inflater;

  SeekableSource& compressed_;
  std::string path_;
  std::uint64_t maxOutput_;
  std::size_t inputBlock_;
  std::unique_ptr<Inflater> inflater_;
  std::uint64_t position_ = 0;  // the next byte Read hands out
  std::uint64_t inflated_ = 0;  // bytes the inflater has given since the top
  std::string top_;             // the first of them, up to kKeptTop
};

}  // namespace tilemo
