/*
 * Gathers what can be told of a font face without drawing from it: its format, counts, bitmap
 * sizes, whether it is regular, and the names it can be asked for by. ReadOutlineFaceInfo looks at
 * the signature, opens the face through FreeTypeFace, copies the wanted name records out and hands
 * them to RankFaceNames, which decodes, orders and pairs them. Decoding, ranking and name
 * comparison work on plain records and strings, so they need no open face. IsOutlineFont decides
 * from the first four bytes alone, without FreeType.
 */
#include "sources/outline/outline_face_info.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "files/byte_source.h"
#include "sources/outline/freetype_face.h"
#include "text/utf8.h"

#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

namespace tilemo {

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
// A Windows language id's primary language: its low ten bits (0x0411 and 0x0011 are Japanese).
constexpr std::uint16_t kPrimaryLanguage = 0x03FF;

constexpr std::uint16_t kFamily = 1;
constexpr std::uint16_t kSubfamily = 2;
constexpr std::uint16_t kTypographicFamily = 16;
constexpr std::uint16_t kTypographicSubfamily = 17;

// The most names of one id kept, and of them the most paired into styled names: a font has one
// or two dozen languages at most, and a hostile one's thousands of records must not be paired
// each with each.
constexpr std::size_t kMostNamesOfAnId = 32;
// Eight families by eight styles make at most 64 names a pairing; RankFaceNames pairs twice, so
// styledNames never passes 128.
constexpr std::size_t kMostNamesPaired = 8;

constexpr unsigned kWeightRegular = 400;
constexpr unsigned kWidthNormal = 5;
constexpr unsigned kSelectionItalic = 1u << 0;
constexpr unsigned kSelectionOblique = 1u << 9;

// Decodes strictly: an odd byte count, a lone surrogate or a NUL refuses the whole text instead of
// being replaced, so a damaged record yields no name rather than a garbled one. Empty bytes give
// an empty text, which TextsOf drops.
std::optional<std::string> Utf16BeText(const std::string& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t unit = static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1]);
    // The low half of a valid pair is skipped below, so one met here has no high half before it.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      const char32_t low = static_cast<unsigned char>(bytes[i + 2]) << 8 | static_cast<unsigned char>(bytes[i + 3]);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // D842 DFB7 gives 0x10000 + (0x42 << 10) + 0x3B7 = 0x20BB7. The extra step of i passes over
      // the low half just used.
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
    // Beyond ASCII the Macintosh record is in a script of its own; the Windows record says it.
    if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  }
  return bytes;
}

// 0 English, 1 the user's language, 2 any other.
int LanguageRank(const NameRecord& record, std::uint16_t userLanguage) {
  // Records of the Unicode platform count as English whatever their language field holds.
  if (record.platform == kUnicodePlatform ||
      (record.platform == kWindowsPlatform && record.language == kWindowsUsEnglish) ||
      (record.platform == kMacintoshPlatform && record.language == kMacintoshEnglish)) {
    return 0;
  }
  // A userLanguage of 0 turns this rank off. Regions are ignored: for a user's 0x0411, a record
  // with 0x0011 matches too, since both leave 0x11 under the mask.
  if (userLanguage != 0 && record.platform == kWindowsPlatform &&
      (record.language & kPrimaryLanguage) == (userLanguage & kPrimaryLanguage)) {
    return 1;
  }
  return 2;
}

// The texts of the records of one name id, ranked by language and then the table's order.
std::vector<std::pair<int, std::string>> TextsOf(const std::vector<NameRecord>& records, std::uint16_t nameId,
                                                 std::uint16_t userLanguage) {
  std::vector<std::tuple<int, std::size_t, std::string>> ranked;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].nameId != nameId) continue;
    std::optional<std::string> text = NameRecordText(records[i]);
    if (text && !text->empty()) ranked.emplace_back(LanguageRank(records[i], userLanguage), i, std::move(*text));
  }
  // Only the rank is compared, so the sort must be stable to keep the table's order within a rank.
  // Cutting the list after sorting means the names dropped are those of the last ranks, not simply
  // the last in the table.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  if (ranked.size() > kMostNamesOfAnId) ranked.resize(kMostNamesOfAnId);
  std::vector<std::pair<int, std::string>> texts;
  for (auto& [rank, index, text] : ranked) texts.emplace_back(rank, std::move(text));
  return texts;
}

// The first spelling added is the one kept; a later one that differs only in letter case is
// dropped. The scan folds every name seen again, which stays cheap because the lists are capped by
// the limits above.
void AddOnce(std::vector<std::string>& names, const std::string& name) {
  const bool known = std::any_of(names.begin(), names.end(), [&name](const std::string& seen) { return SameFaceName(seen, name); });
  if (!known) names.push_back(name);
}

std::vector<NameRecord> NameRecords(FT_Face face) {
  std::vector<NameRecord> records;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name{};
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    // Other ids are passed over before their bytes are copied. What is kept is copied by length,
    // since FreeType's name strings have no terminating zero, and so no longer depends on the
    // face.
    if (name.name_id != kFamily && name.name_id != kSubfamily && name.name_id != kTypographicFamily &&
        name.name_id != kTypographicSubfamily) {
      continue;
    }
    records.push_back({name.platform_id, name.encoding_id, name.language_id, name.name_id,
                       std::string(reinterpret_cast<const char*>(name.string), name.string_len)});
  }
  return records;
}

// Regular as the OS/2 table tells it (weight 400, normal width, neither italic nor oblique),
// else as FreeType's style flags do for a font without one.
bool IsRegular(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF, so a non-null pointer alone does not
  // prove that the fields mean anything.
  if (os2 != nullptr && os2->version != 0xFFFF) {
    return os2->usWeightClass == kWeightRegular && os2->usWidthClass == kWidthNormal &&
           (os2->fsSelection & (kSelectionItalic | kSelectionOblique)) == 0;
  }
  return (face->style_flags & (FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC)) == 0;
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

// The result is for comparing only. ASCII and full-width capitals are each lowered within their
// own range, so "ARIAL" equals "Arial", but a full-width letter never equals its ASCII twin. The
// loop has no step of its own: it ends because NextUtf8 moves pos on.
std::u32string FoldedFaceName(std::string_view name) {
  std::u32string folded;
  for (std::size_t pos = 0; pos < name.size();) {
    const char32_t c = NextUtf8(name, pos);
    // The letters people type in either case in a font's name.
    if (c >= U'A' && c <= U'Z') {
      folded += c - U'A' + U'a';
    } else if (c >= U'Ａ' && c <= U'Ｚ') {
      folded += c - U'Ａ' + U'ａ';
    } else {
      folded += c;
    }
  }
  return folded;
}

bool SameFaceName(std::string_view a, std::string_view b) { return FoldedFaceName(a) == FoldedFaceName(b); }

// The order of each list is its preference: all typographic names come before the ordinary ones,
// and language rank orders names only within one id.
FaceNames RankFaceNames(const std::vector<NameRecord>& records, std::uint16_t userLanguage) {
  const auto typographicFamilies = TextsOf(records, kTypographicFamily, userLanguage);
  const auto typographicStyles = TextsOf(records, kTypographicSubfamily, userLanguage);
  const auto families = TextsOf(records, kFamily, userLanguage);
  const auto styles = TextsOf(records, kSubfamily, userLanguage);
  FaceNames names;
  for (const auto* list : {&typographicFamilies, &families}) {
    for (const auto& [rank, text] : *list) AddOnce(names.families, text);
  }
  for (const auto* list : {&typographicStyles, &styles}) {
    for (const auto& [rank, text] : *list) AddOnce(names.styles, text);
  }
  // Families and styles are paired whatever their languages: two of each give four names, the
  // first family with every style before the second.
  auto pair = [&names](const std::vector<std::pair<int, std::string>>& familyList,
                       const std::vector<std::pair<int, std::string>>& styleList) {
    for (std::size_t f = 0; f < familyList.size() && f < kMostNamesPaired; ++f) {
      for (std::size_t s = 0; s < styleList.size() && s < kMostNamesPaired; ++s) {
        AddOnce(names.styledNames, familyList[f].second + " " + styleList[s].second);
      }
    }
  };
  // Each missing typographic list is replaced by its ordinary one on its own, so typographic
  // family "Foo" with only an ordinary style "Bold" still gives "Foo Bold". With both missing, the
  // second pairing repeats the first and AddOnce drops it all.
  pair(typographicFamilies.empty() ? families : typographicFamilies,
       typographicStyles.empty() ? styles : typographicStyles);
  pair(families, styles);
  return names;
}

// Leaves the source at its start whatever the answer; a source shorter than four bytes is no
// outline font.
bool IsOutlineFont(SeekableSource& source) {
  char head[4] = {};
  source.Seek(0);
  const std::size_t got = ReadFully(source, head, sizeof head);
  source.Seek(0);
  if (got < sizeof head) return false;
  // The first tag begins with a zero byte, so the tags must be compared by length with memcmp; a
  // string comparison would take it for empty.
  static constexpr const char* kTags[] = {"\x00\x01\x00\x00", "true", "OTTO", "ttcf"};
  return std::any_of(std::begin(kTags), std::end(kTags),
                     [&head](const char* tag) { return std::memcmp(head, tag, sizeof head) == 0; });
}

OutlineFaceInfo ReadOutlineFaceInfo(SeekableSource& source, const std::string& path, long faceIndex,
                                    MemoryBudget& budget, std::uint16_t userLanguage) {
  char head[4] = {};
  source.Seek(0);
  // Read from the bytes here because FT_Get_Font_Format names the kind of outlines, not the
  // container.
  const bool collection = ReadFully(source, head, sizeof head) == sizeof head && std::memcmp(head, "ttcf", 4) == 0;
  FreeTypeFace face(source, path, faceIndex, budget);
  // The constructor detaches the budget once the face is open, so it is set again for what
  // FreeType allocates during the queries below.
  face.UseBudget(&budget);
  FT_Face ft = face.face();
  OutlineFaceInfo info;
  // A "ttcf" file with CFF outlines becomes "OpenType collection"; every format other than CFF is
  // called TrueType.
  const std::string kind = std::strcmp(FT_Get_Font_Format(ft), "CFF") == 0 ? "OpenType" : "TrueType";
  info.format = collection ? kind + " collection" : kind;
  info.glyphs = ft->num_glyphs;
  info.faces = ft->num_faces;
  info.scalable = FT_IS_SCALABLE(ft);
  info.fixedSizes = StrikeSizes(ft);
  info.regular = IsRegular(ft);
  const std::vector<NameRecord> records = NameRecords(ft);
  // Claimed before RankFaceNames multiplies the texts, so a font with huge names hits the budget
  // first. A 20-byte name claims 104 bytes where std::string takes 32.
  for (const NameRecord& record : records) budget.Claim(2 * (record.bytes.size() + sizeof(std::string)));
  FaceNames names = RankFaceNames(records, userLanguage);
  info.families = std::move(names.families);
  info.styles = std::move(names.styles);
  info.styledNames = std::move(names.styledNames);
  face.UseBudget(nullptr);
  return info;
}

}  // namespace tilemo
