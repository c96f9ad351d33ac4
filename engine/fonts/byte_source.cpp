/*
 * Serves a string as a seekable stream through one offset that Read and Seek share.
 */
#include "fonts/byte_source.h"

#include <algorithm>
#include <cstring>

namespace tilemo {

std::size_t StringByteSource::Read(char* buffer, std::size_t capacity) {
  std::size_t n = offset_ < bytes_.size() ? std::min(capacity, bytes_.size() - offset_) : 0;
  // A chunk of 0 means no cap.
  if (chunk_ != 0) n = std::min(n, chunk_);
  if (n != 0) std::memcpy(buffer, bytes_.data() + offset_, n);
  offset_ += n;
  return n;
}

void StringByteSource::Seek(std::uint64_t offset) {
  // Clamped before the cast, so a narrower size_t cannot wrap a huge offset.
  offset_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
}

}  // namespace tilemo
