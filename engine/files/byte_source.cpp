#include "files/byte_source.h"

#include <algorithm>
#include <cstring>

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

std::string ReadToEnd(ByteSource& source, MemoryBudget& budget) {
  // Blocks large enough that a font of megabytes takes few reads.
  constexpr std::size_t kBlock = 256 * 1024;
  std::string bytes;
  for (;;) {
    budget.Claim(kBlock);
    const std::size_t size = bytes.size();
    bytes.resize(size + kBlock);
    const std::size_t got = ReadFully(source, bytes.data() + size, kBlock);
    bytes.resize(size + got);
    if (got < kBlock) return bytes;
  }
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
