// The generated code page 932 data (cp932_table.cpp); only cp932.cpp reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tilemo::cp932 {

/// Lead bytes the cell table covers, in order: 0x81-0x9F, 0xE0-0xEF, 0xFA-0xFC.
inline constexpr std::size_t kTableLeads = 31 + 16 + 3;
/// Trail bytes of one lead: 0x40-0x7E and 0x80-0xFC.
inline constexpr std::size_t kTrailsPerLead = 188;

/// The character of every double-byte code of the covered leads, in lead and trail order; 0 where
/// the code is unassigned.
extern const std::uint16_t kDoubleByteCells[kTableLeads * kTrailsPerLead];

/// A character and the code page 932 code it encodes to.
struct Encoding {
  std::uint16_t character;  ///< the code point
  std::uint16_t code;       ///< its code: Windows' own where several decode to it
};

/// The double-byte code of every character that has one, in ascending character order;
/// characters that encode although no code decodes to them included.
extern const Encoding kEncodings[];
extern const std::size_t kEncodingCount;

}  // namespace tilemo::cp932
