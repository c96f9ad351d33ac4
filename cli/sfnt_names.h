// The family names in a TrueType or OpenType font's name table, as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tilemo::cli {

/// One record of a name table, its string as stored.
struct NameRecord {
  std::uint16_t platform = 0;  ///< 0 Unicode, 1 Macintosh, 3 Windows
  std::uint16_t encoding = 0;  ///< the platform's encoding
  std::uint16_t language = 0;  ///< the platform's language (Windows: 0x0409 US English, 0x0411 Japanese)
  std::uint16_t nameId = 0;    ///< 1 the family, 16 the typographic family, ...
  std::string bytes;           ///< the string's bytes
};

/// A record's string in UTF-8: UTF-16BE on the Unicode platform and the Windows platform's
/// Unicode encodings, ASCII on the Macintosh platform's Roman encoding; none for other
/// encodings, a malformed string (an odd length, an unpaired surrogate) or one holding NUL.
std::optional<std::string> NameRecordText(const NameRecord& record);

/// The face's family names, each once: typographic families (name 16) before families (name 1),
/// and of each, English before other languages, else in the table's order.
std::vector<std::string> FamilyNames(const std::vector<NameRecord>& records);

}  // namespace tilemo::cli
