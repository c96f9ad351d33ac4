/*
 * Decodes name records to UTF-8 and ranks the family names among them. FamilyNames sends each
 * family record through NameRecordText, which picks a decoder by platform and encoding and gives
 * nothing for a string it cannot read whole. Such records are skipped, so the list can be empty;
 * otherwise its front is the best-ranked name.
 */
#include "sfnt_names.h"

#include <algorithm>
#include <tuple>

#include "installed_faces.h"
#include "text/utf8.h"

namespace tilemo::cli {

namespace {

constexpr std::uint16_t kUnicodePlatform = 0;
constexpr std::uint16_t kMacintoshPlatform = 1;
constexpr std::uint16_t kWindowsPlatform = 3;
constexpr std::uint16_t kMacintoshRoman = 0;
constexpr std::uint16_t kMacintoshEnglish = 0;
// The Windows platform's encodings stored as UTF-16BE: symbol, the Basic Multilingual Plane,
// and full Unicode. Its Shift-JIS, Big5 and other code page encodings are left out.
constexpr std::uint16_t kWindowsSymbol = 0;
constexpr std::uint16_t kWindowsUnicodeBmp = 1;
constexpr std::uint16_t kWindowsUnicodeFull = 10;
constexpr std::uint16_t kWindowsUsEnglish = 0x0409;
constexpr std::uint16_t kFamilyName = 1;
constexpr std::uint16_t kTypographicFamilyName = 16;

std::optional<std::string> Utf16BeText(const std::string& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t unit = static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1]);
    // A low surrogate is valid only after a high one, and the branch below consumes those pairs.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      const char32_t low = static_cast<unsigned char>(bytes[i + 2]) << 8 | static_cast<unsigned char>(bytes[i + 3]);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
      // step of 2 then skips the low half.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    if (unit == 0) return std::nullopt;
    AppendUtf8(text, unit);
  }
  return text;
}

std::optional<std::string> AsciiText(const std::string& bytes) {
  for (const char c : bytes) {
    // Bytes from 0x80 up mean other characters in Mac Roman than in UTF-8, so one of them rejects
    // the string; pure ASCII needs no conversion.
    if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  }
  return bytes;
}

bool IsEnglish(const NameRecord& record) {
  // Unicode platform records count as English whatever their language field holds.
  return record.platform == kUnicodePlatform ||
         (record.platform == kWindowsPlatform && record.language == kWindowsUsEnglish) ||
         (record.platform == kMacintoshPlatform && record.language == kMacintoshEnglish);
}

}  // namespace

std::optional<std::string> NameRecordText(const NameRecord& record) {
  switch (record.platform) {
    case kUnicodePlatform:
      return Utf16BeText(record.bytes);
    case kWindowsPlatform:
      if (record.encoding == kWindowsSymbol || record.encoding == kWindowsUnicodeBmp ||
          record.encoding == kWindowsUnicodeFull) {
        return Utf16BeText(record.bytes);
      }
      return std::nullopt;
    case kMacintoshPlatform:
      if (record.encoding == kMacintoshRoman) return AsciiText(record.bytes);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::vector<std::string> FamilyNames(const std::vector<NameRecord>& records) {
  // The fields are the sort key, lowest first: a Japanese name 16 (0, 1) precedes an English name
  // 1 (1, 0). The record index is unique, so it settles ties in table order and the text is never
  // compared.
  std::vector<std::tuple<int, int, std::size_t, std::string>> ranked;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const NameRecord& record = records[i];
    if (record.nameId != kTypographicFamilyName && record.nameId != kFamilyName) continue;
    std::optional<std::string> text = NameRecordText(record);
    if (!text || text->empty()) continue;
    ranked.emplace_back(record.nameId == kTypographicFamilyName ? 0 : 1, IsEnglish(record) ? 0 : 1, i, std::move(*text));
  }
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> names;
  for (auto& entry : ranked) {
    std::string& name = std::get<3>(entry);
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&name](const std::string& known) { return SameFamilyName(known, name); });
    // The best-ranked spelling stays; the move comes after the comparison, which still reads the
    // name.
    if (!known) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace tilemo::cli
