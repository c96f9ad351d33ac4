/*
 * Converts between code page 932 and Unicode, by single characters or whole texts. ASCII,
 * half-width katakana and the user-defined area are computed by arithmetic; the rest goes through
 * the generated tables, by binary search when encoding and by direct index when decoding. The
 * whole-text converters call the single-character ones, and a JIS X 0208 code is worked out from
 * the code page 932 code.
 */
#include "text/cp932.h"

#include <algorithm>

#include "text/cp932_table.h"

namespace tilemo {

namespace {

constexpr std::size_t kUserDefinedLeads = 10;  // 0xF0-0xF9, onto U+E000-U+E757
constexpr char32_t kUserDefinedFirst = 0xE000;

bool IsLead(unsigned byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
bool IsTrail(unsigned byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }
// Trail bytes skip 0x7F, so the index runs 0-187 without a gap: 0x7E gives 62 and 0x80 gives 63.
// TrailOfIndex is the inverse.
unsigned TrailIndex(unsigned trail) { return trail - 0x40 - (trail > 0x7F ? 1 : 0); }
unsigned TrailOfIndex(unsigned index) { return index + 0x40 + (index >= 0x3F ? 1 : 0); }

// Position of a lead in the cell table, or -1 for the user-defined leads.
int TableLead(unsigned lead) {
  if (lead >= 0x81 && lead <= 0x9F) return static_cast<int>(lead - 0x81);
  // 31 leads come before 0xE0 and 47 before 0xFA, which keeps positions in the cell table's order.
  if (lead >= 0xE0 && lead <= 0xEF) return static_cast<int>(lead - 0xE0 + 31);
  if (lead >= 0xFA && lead <= 0xFC) return static_cast<int>(lead - 0xFA + 47);
  return -1;
}

}  // namespace

std::int32_t UnicodeToCp932(char32_t character) {
  if (character < 0x80) return static_cast<std::int32_t>(character);
  if (character >= 0xFF61 && character <= 0xFF9F) return static_cast<std::int32_t>(character - 0xFF61 + 0xA1);
  if (character >= kUserDefinedFirst && character < kUserDefinedFirst + kUserDefinedLeads * cp932::kTrailsPerLead) {
    // U+E0BC has index 188, which gives lead 0xF1 and trail index 0, so its code is 0xF140.
    const std::size_t index = character - kUserDefinedFirst;
    return static_cast<std::int32_t>((0xF0 + index / cp932::kTrailsPerLead) << 8 |
                                     TrailOfIndex(index % cp932::kTrailsPerLead));
  }
  if (character > 0xFFFF) return kNoCode;
  const cp932::Encoding* const end = cp932::kEncodings + cp932::kEncodingCount;
  // Relies on kEncodings ascending by character. The result is the first entry not below the
  // character, so it may be the end or another character.
  const cp932::Encoding* const found =
      std::lower_bound(cp932::kEncodings, end, character,
                       [](const cp932::Encoding& e, char32_t value) { return e.character < value; });
  if (found == end || found->character != character) return kNoCode;
  return found->code;
}

char32_t Cp932ToUnicode(std::uint16_t code) {
  if (code < 0x80) return code;
  if (code >= 0xA1 && code <= 0xDF) return code - 0xA1 + 0xFF61;
  const unsigned lead = code >> 8;
  const unsigned trail = code & 0xFF;
  // Single bytes that passed neither test above, such as 0x80 and 0xA0, have lead 0 and are turned
  // away here too.
  if (!IsLead(lead) || !IsTrail(trail)) return kNoCharacter;
  const int tableLead = TableLead(lead);
  if (tableLead < 0) {
    return kUserDefinedFirst + (lead - 0xF0) * cp932::kTrailsPerLead + TrailIndex(trail);
  }
  const std::uint16_t character =
      cp932::kDoubleByteCells[static_cast<std::size_t>(tableLead) * cp932::kTrailsPerLead + TrailIndex(trail)];
  return character == 0 ? kNoCharacter : character;
}

std::int32_t UnicodeToJisX0208(char32_t character) {
  // The one character whose other convention code page 932 does not take: EM DASH, JIS X
  // 0208's own mapping of 1-29, which code page 932 gives as HORIZONTAL BAR.
  if (character == 0x2014) character = 0x2015;
  const std::int32_t code = UnicodeToCp932(character);
  // Drops the negative kNoCode together with the single-byte codes, so a real lead and trail
  // remain below.
  if (code < 0x100) return kNoCode;
  const unsigned lead = static_cast<unsigned>(code) >> 8;
  const unsigned trail = static_cast<unsigned>(code) & 0xFF;
  // Each lead byte holds two rows: 94 cells from trail 0x40, then 94 from 0x9F.
  const unsigned rowPair = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
  // For 0x889F the row pair is 7 and the index 94, hence row 16, cell 1 and the result 0x3021.
  const unsigned index = TrailIndex(trail);
  const unsigned row = rowPair * 2 + 1 + (index >= 94 ? 1 : 0);
  const unsigned cell = index % 94 + 1;
  // Rows 9-15 and beyond 84 are the vendors' additions, not JIS X 0208.
  if (row > 84 || (row >= 9 && row <= 15)) return kNoCode;
  return static_cast<std::int32_t>((row + 0x20) << 8 | (cell + 0x20));
}

Cp932Text Utf8ToCp932(std::string_view utf8, std::string_view replacement) {
  Cp932Text result;
  result.bytes.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const char32_t character = NextUtf8(utf8, pos);
    const std::int32_t code = character == kNoCharacter ? kNoCode : UnicodeToCp932(character);
    if (code == kNoCode) {
      // The replacement is appended as it is, without conversion, so it must already be code page
      // 932.
      result.bytes += replacement;
      result.unconverted.push_back({start, pos - start, character});
    } else if (code < 0x100) {
      result.bytes += static_cast<char>(code);
    } else {
      result.bytes += static_cast<char>(code >> 8);
      result.bytes += static_cast<char>(code & 0xFF);
    }
  }
  return result;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string utf8;
  // Only an estimate: two bytes become at most three, but a single half-width katakana byte also
  // becomes three, so the string may still grow.
  utf8.reserve(cp932.size() * 3 / 2);
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp932[i]);
    char32_t character;
    if (IsLead(byte) && i + 1 < cp932.size() && IsTrail(static_cast<unsigned char>(cp932[i + 1]))) {
      character = Cp932ToUnicode(static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(cp932[++i])));
    } else {
      character = IsLead(byte) ? kNoCharacter : Cp932ToUnicode(byte);
    }
    AppendUtf8(utf8, character == kNoCharacter ? 0xFFFD : character);
  }
  return utf8;
}

}  // namespace tilemo
