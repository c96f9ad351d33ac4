// Counts what a writer would write, so a writer that makes its bytes one way can tell their
// exact size first by making them into this.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <string_view>

namespace tilemo {

/// Takes bytes as a SinkWriter does and keeps only their count.
class ByteCounter {
 public:
  void Append(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<std::size_t>::max() - count_) throw std::bad_alloc();
    count_ += bytes.size();
  }
  std::size_t count() const { return count_; }

 private:
  std::size_t count_ = 0;
};

}  // namespace tilemo
