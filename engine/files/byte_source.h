// A stream of bytes that the font scanner reads from: a file, or a string in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/memory_budget.h"

namespace tilemo {

/// Hands out the bytes of a font, in order, a block at a time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Fills up to capacity bytes; returns 0 only at the end. Throws FontFileError on a read error.
  virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

/// Reads until `size` bytes have come or the source ends; the number of bytes read.
std::size_t ReadFully(ByteSource& source, char* buffer, std::size_t size);

/// Every byte left in the source, each block claimed from the budget before it is read, so a
/// source too large for memory ends in std::bad_alloc. With `expected`, the length the caller
/// expects, the string is made that large at once rather than grown as the bytes come: only a
/// hint, claimed as the bytes come like the rest; more or fewer are read all the same.
std::string ReadToEnd(ByteSource& source, MemoryBudget& budget, std::size_t expected = 0);

/// Most bytes a font may have where it is held whole in memory (a pipe's, an inflated font's);
/// a source that gives more is taken for one that never ends (/dev/zero, `yes`) or a gzip bomb.
inline constexpr std::uint64_t kMaxFontBytes = std::uint64_t{256} << 20;

/// Every byte of a font that must be held in memory (bytes that come once, from a pipe): its
/// first bytes are checked for a font's signature before any more is read, and at most
/// maxBytes are read. Throws FontFormatError naming path for a source that is empty, has no
/// font's signature or gives more than maxBytes; std::bad_alloc past the budget.
std::string ReadWholeFont(ByteSource& source, const std::string& path, MemoryBudget& budget,
                          std::uint64_t maxBytes = kMaxFontBytes);

/// Why a font of more than maxBytes is refused, in the words FontFormatError takes.
std::string MoreThanAnyFont(const char* what, std::uint64_t maxBytes);

/// A ByteSource that can also go to any offset, for formats read out of order.
class SeekableSource : public ByteSource {
 public:
  /// The next Read starts at `offset`; an offset past the end gives an empty Read.
  virtual void Seek(std::uint64_t offset) = 0;
  /// False for bytes that come once, in order (a pipe, a terminal): Seek then fails, and a
  /// reader that goes back reads them into memory first.
  virtual bool CanSeek() const { return true; }
  /// The number of bytes, where the source knows it without reading them; nullopt otherwise.
  virtual std::optional<std::uint64_t> Size() const { return std::nullopt; }
  /// Every byte of the source where they can be had in place, without a copy (bytes in memory,
  /// a file mapped into memory), valid while the source lives; nullopt: read them instead.
  virtual std::optional<std::string_view> InPlace() { return std::nullopt; }
};

/// Bytes held in memory elsewhere, read in place; `chunk` caps each Read so tests can split
/// lines anywhere. The bytes must outlive the source.
class MemorySource : public SeekableSource {
 public:
  explicit MemorySource(std::string_view bytes, std::size_t chunk = 0) : bytes_(bytes), chunk_(chunk) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;
  void Seek(std::uint64_t offset) override;
  std::optional<std::uint64_t> Size() const override { return bytes_.size(); }
  std::optional<std::string_view> InPlace() override { return bytes_; }

 protected:
  void SetBytes(std::string_view bytes) { bytes_ = bytes; }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  std::size_t offset_ = 0;
};

/// A MemorySource that keeps its own copy of the bytes.
class StringByteSource : public MemorySource {
 public:
  explicit StringByteSource(std::string bytes, std::size_t chunk = 0)
      : MemorySource(std::string_view(), chunk), bytes_(std::move(bytes)) {
    SetBytes(bytes_);
  }
  StringByteSource(const StringByteSource&) = delete;
  StringByteSource& operator=(const StringByteSource&) = delete;

 private:
  std::string bytes_;
};

}  // namespace tilemo
