#include "fonts/byte_source.h"

#include <algorithm>
#include <cstring>

namespace tilemo {

std::size_t StringByteSource::Read(char* buffer, std::size_t capacity) {
  std::size_t n = std::min(capacity, bytes_.size() - offset_);
  if (chunk_ != 0) n = std::min(n, chunk_);
  if (n != 0) std::memcpy(buffer, bytes_.data() + offset_, n);
  offset_ += n;
  return n;
}

}  // namespace tilemo
