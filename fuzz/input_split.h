// Cuts one fuzzer input into the pieces a target needs, so that every byte pattern is a
// valid input and the fuzzer can grow each piece on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tilemo::fuzz {

/// Reads length-prefixed pieces off the front of the input; the rest is the last piece.
class InputSplit {
 public:
  InputSplit(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  /// One byte, or 0 when the input has run out.
  std::uint8_t Byte() {
    if (offset_ >= size_) return 0;
    return data_[offset_++];
  }

  /// A piece whose length (at most maxLength) comes from the next byte.
  std::string Piece(std::size_t maxLength) {
    const std::size_t wanted = Byte() % (maxLength + 1);
    const std::size_t length = wanted < size_ - offset_ ? wanted : size_ - offset_;
    std::string piece(reinterpret_cast<const char*>(data_ + offset_), length);
    offset_ += length;
    return piece;
  }

  /// Everything not yet taken.
  std::string Rest() {
    std::string rest(reinterpret_cast<const char*>(data_ + offset_), size_ - offset_);
    offset_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

}  // namespace tilemo::fuzz
