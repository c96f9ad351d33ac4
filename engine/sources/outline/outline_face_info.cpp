#include "sources/outline/outline_face_info.h"

#include <algorithm>
#include <cstring>

#include "files/byte_source.h"
#include "sources/outline/freetype_face.h"
#include "text/utf8.h"

#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace tilemo {

namespace {

// The name table's family names: the family (1) and the typographic family (16) of faces
// that have more than four styles.
constexpr FT_UShort kFamilyNames[] = {TT_NAME_ID_FONT_FAMILY, TT_NAME_ID_TYPOGRAPHIC_FAMILY};

// A name record's text as UTF-8: UTF-16BE on the Unicode and Windows platforms (surrogate
// pairs joined), the ASCII of the Macintosh Roman encoding; empty for any other.
std::string NameText(const FT_SfntName& name) {
  std::string text;
  if (name.platform_id == TT_PLATFORM_APPLE_UNICODE ||
      (name.platform_id == TT_PLATFORM_MICROSOFT &&
       (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4))) {
    for (FT_UInt at = 0; at + 1 < name.string_len; at += 2) {
      char32_t unit = static_cast<char32_t>(name.string[at] << 8 | name.string[at + 1]);
      if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < name.string_len) {
        const char32_t low = static_cast<char32_t>(name.string[at + 2] << 8 | name.string[at + 3]);
        if (low >= 0xDC00 && low < 0xE000) {
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          at += 2;
        }
      }
      AppendUtf8(text, unit);
    }
  } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) {
    for (FT_UInt at = 0; at < name.string_len; ++at) {
      if (name.string[at] >= 0x80) return std::string();  // beyond ASCII: the Windows record says it
      text += static_cast<char>(name.string[at]);
    }
  }
  return text;
}

}  // namespace

bool IsOutlineFont(SeekableSource& source) {
  char head[4] = {};
  source.Seek(0);
  const std::size_t got = ReadFully(source, head, sizeof head);
  source.Seek(0);
  if (got < sizeof head) return false;
  static constexpr const char* kTags[] = {"\x00\x01\x00\x00", "true", "OTTO", "ttcf"};
  return std::any_of(std::begin(kTags), std::end(kTags),
                     [&head](const char* tag) { return std::memcmp(head, tag, sizeof head) == 0; });
}

OutlineFaceInfo ReadOutlineFaceInfo(SeekableSource& source, const std::string& path, long faceIndex,
                                    MemoryBudget& budget) {
  char head[4] = {};
  source.Seek(0);
  const bool collection = ReadFully(source, head, sizeof head) == sizeof head && std::memcmp(head, "ttcf", 4) == 0;
  FreeTypeFace face(source, path, faceIndex, budget);
  face.UseBudget(&budget);
  FT_Face ft = face.face();
  OutlineFaceInfo info;
  const std::string kind = std::strcmp(FT_Get_Font_Format(ft), "CFF") == 0 ? "OpenType" : "TrueType";
  info.format = collection ? kind + " collection" : kind;
  info.glyphs = ft->num_glyphs;
  info.faces = ft->num_faces;
  info.scalable = FT_IS_SCALABLE(ft);
  info.fixedSizes = StrikeSizes(ft);
  for (const FT_UShort wanted : kFamilyNames) {
    const FT_UInt count = FT_Get_Sfnt_Name_Count(ft);
    for (FT_UInt i = 0; i < count; ++i) {
      FT_SfntName name;
      if (FT_Get_Sfnt_Name(ft, i, &name) != 0 || name.name_id != wanted) continue;
      const std::string text = NameText(name);
      if (!text.empty() && std::find(info.families.begin(), info.families.end(), text) == info.families.end()) {
        budget.Claim(text.size() + sizeof(std::string));
        info.families.push_back(text);
      }
    }
  }
  face.UseBudget(nullptr);
  return info;
}

}  // namespace tilemo
