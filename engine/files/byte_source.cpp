#include "files/byte_source.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "files/font_format_error.h"
#include "files/font_signature.h"

namespace tilemo {

std::size_t ReadFully(ByteSource& source, char* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const std::size_t n = source.Read(buffer + got, size - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

namespace {

// Reads on after the bytes already held, a block at a time, each claimed from the budget
// first; false when the source has more than maxBytes, found by reading one byte past them.
bool ReadOn(ByteSource& source, std::string& bytes, MemoryBudget& budget, std::uint64_t maxBytes) {
  // Blocks large enough that a font of megabytes takes few reads.
  constexpr std::size_t kBlock = 256 * 1024;
  for (;;) {
    const std::size_t size = bytes.size();
    if (size >= maxBytes) {
      char past;
      return ReadFully(source, &past, 1) == 0;
    }
    // Into the room already made, while there is some: a string made as large as expected is
    // not grown again to learn that the source has ended.
    const std::size_t room = bytes.capacity() > size ? bytes.capacity() - size : kBlock;
    const std::size_t block =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::min(kBlock, room), maxBytes - size));
    budget.Claim(block);
    bytes.resize(size + block);
    const std::size_t got = ReadFully(source, bytes.data() + size, block);
    bytes.resize(size + got);
    if (got < block) return true;
  }
}

}  // namespace

std::string ReadToEnd(ByteSource& source, MemoryBudget& budget, std::size_t expected) {
  std::string bytes;
  // One more than expected, room to find the end without growing.
  if (expected > 0 && expected < SIZE_MAX) bytes.reserve(expected + 1);
  ReadOn(source, bytes, budget, UINT64_MAX);
  return bytes;
}

std::string ReadWholeFont(ByteSource& source, const std::string& path, MemoryBudget& budget,
                          std::uint64_t maxBytes) {
  budget.Claim(kSignatureBytes);
  std::string bytes(kSignatureBytes, '\0');
  bytes.resize(ReadFully(source, bytes.data(), bytes.size()));
  if (bytes.empty()) throw FontFormatError(path, "empty file, not a font");
  if (SignatureOf(bytes) == FontSignature::kNone) throw FontFormatError(path, kNotAFont);
  if (bytes.size() > maxBytes || !ReadOn(source, bytes, budget, maxBytes)) {
    throw FontFormatError(path, MoreThanAnyFont("holds", maxBytes));
  }
  return bytes;
}

std::string MoreThanAnyFont(const char* what, std::uint64_t maxBytes) {
  // A limit a test sets may be no whole number of MiB.
  const std::string limit = maxBytes % (1u << 20) == 0 ? std::to_string(maxBytes >> 20) + " MiB"
                                                        : std::to_string(maxBytes) + " bytes";
  return std::string(what) + " more than " + limit + ", more than any font";
}

std::size_t MemorySource::Read(char* buffer, std::size_t capacity) {
  std::size_t n = offset_ < bytes_.size() ? std::min(capacity, bytes_.size() - offset_) : 0;
  if (chunk_ != 0) n = std::min(n, chunk_);
  if (n != 0) std::memcpy(buffer, bytes_.data() + offset_, n);
  offset_ += n;
  return n;
}

void MemorySource::Seek(std::uint64_t offset) {
  offset_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
}

}  // namespace tilemo
