// The generated JIS X 0212 data (jisx0212_table.cpp); only jisx0212.cpp reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tilemo::jisx0212 {

/// A character and its JIS X 0212 code (row byte × 256 + cell byte, each 0x21-0x7E).
struct Encoding {
  std::uint16_t character;
  std::uint16_t code;
};

/// Every character that JIS X 0212 holds, in ascending character order.
extern const Encoding kEncodings[];
extern const std::size_t kEncodingCount;

}  // namespace tilemo::jisx0212
