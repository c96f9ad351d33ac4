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

/// Codes that decode to a character whose own code is another one (Windows gives the character
/// that other code), in ascending order.
extern const std::uint16_t kDecodeOnlyCodes[];
extern const std::size_t kDecodeOnlyCount;

/// A character that encodes although no code decodes to it.
struct EncodeOnly {
  std::uint16_t character;  ///< the code point
  std::uint16_t code;       ///< its code page 932 code
};
extern const EncodeOnly kEncodeOnly[];
extern const std::size_t kEncodeOnlyCount;

}  // namespace tilemo::cp932
