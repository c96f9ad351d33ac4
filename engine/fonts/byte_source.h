// A stream of bytes that the font scanner reads from: a file, or a string in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tilemo {

/// Hands out the bytes of a font, in order, a block at a time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Fills up to capacity bytes; returns 0 only at the end. Throws FontFileError on a read error.
  virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

/// A ByteSource that can also go to any offset, for formats read out of order.
class SeekableSource : public ByteSource {
 public:
  /// The next Read starts at `offset`; an offset past the end gives an empty Read.
  virtual void Seek(std::uint64_t offset) = 0;
};

/// A ByteSource over bytes held in memory; `chunk` caps each Read so tests can split lines anywhere.
class StringByteSource : public SeekableSource {
 public:
  explicit StringByteSource(std::string bytes, std::size_t chunk = 0)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;
  void Seek(std::uint64_t offset) override;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t offset_ = 0;
};

}  // namespace tilemo
