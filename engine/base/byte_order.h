// Numbers stored in either byte order, as binary font formats keep them.
#pragma once

#include <cstdint>

namespace tilemo {

/// The 32-bit number in the four bytes at b, most significant first when bigEndian.
inline std::uint32_t Read32(const unsigned char* b, bool bigEndian) {
  return bigEndian ? std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3]
                   : std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 | b[0];
}

/// The 16-bit number in the two bytes at b, most significant first when bigEndian.
inline std::uint16_t Read16(const unsigned char* b, bool bigEndian) {
  return static_cast<std::uint16_t>(bigEndian ? b[0] << 8 | b[1] : b[1] << 8 | b[0]);
}

}  // namespace tilemo
