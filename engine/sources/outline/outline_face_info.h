// What an outline font file is, told cheaply: by its first bytes whether it is one at all, and
// from its tables the names and counts a listing shows. The one rule for a face's names lives
// here: every front end and the font catalogue read family and style names through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_budget.h"
#include "files/byte_source.h"

namespace tilemo {

/// True when the source starts as an outline font does: an sfnt version (0x00010000, 'true',
/// 'OTTO') or a collection's tag ('ttcf'). Reads 4 bytes from the start and leaves the source
/// at its start again; the source must seek.
bool IsOutlineFont(SeekableSource& source);

/// One record of a name table, its string as stored.
struct NameRecord {
  std::uint16_t platform = 0;  ///< 0 Unicode, 1 Macintosh, 3 Windows
  std::uint16_t encoding = 0;  ///< the platform's encoding
  std::uint16_t language = 0;  ///< the platform's language (Windows: 0x0409 US English, 0x0411 Japanese)
  std::uint16_t nameId = 0;    ///< 1 family, 2 subfamily, 16 typographic family, 17 typographic subfamily
  std::string bytes;           ///< the string's bytes
};

/// A record's string in UTF-8: UTF-16BE on the Unicode platform and the Windows platform's
/// Unicode encodings, ASCII on the Macintosh platform's Roman encoding; none for other
/// encodings, a malformed string (an odd length, an unpaired surrogate) or one holding NUL.
std::optional<std::string> NameRecordText(const NameRecord& record);

/// A font's name as names are compared: ASCII and full-width Latin letters (ＩＰＡ is ｉｐａ)
/// in small letters, code point by code point.
std::u32string FoldedFaceName(std::string_view name);

/// True when two names of fonts are the same but for the case of letters (FoldedFaceName).
bool SameFaceName(std::string_view a, std::string_view b);

/// A face's names by the one rule: the typographic names (16 family, 17 subfamily) before
/// the family and subfamily (1, 2); of each, English first, then the user's language, then the
/// others in the table's order; each name once (SameFaceName).
struct FaceNames {
  std::vector<std::string> families;  ///< typographic families, then families
  std::vector<std::string> styles;    ///< typographic subfamilies, then subfamilies
  /// "family style" of each pair the table gives (16 with 17, 1 with 2; a typographic name
  /// absent, the other's in its place), typographic first: the names that choose this face.
  std::vector<std::string> styledNames;
};

/// The names of a face's name table by the rule above. userLanguage is a Windows language id
/// (0x0411 Japanese), matched by its primary language; 0 for none beyond English.
FaceNames RankFaceNames(const std::vector<NameRecord>& records, std::uint16_t userLanguage);

/// One face of an outline font as a listing shows it.
struct OutlineFaceInfo {
  std::vector<std::string> families;     ///< its family names (UTF-8), by RankFaceNames, each once
  std::vector<std::string> styles;       ///< its style names, likewise ("Bold", "Regular")
  std::vector<std::string> styledNames;  ///< "family style" names that choose it (FaceNames)
  std::string format;                    ///< "TrueType", "OpenType", "TrueType collection" or "OpenType collection"
  long glyphs = 0;                       ///< the face's glyph count
  long faces = 1;                        ///< the faces in the file (more than one in a collection)
  bool scalable = true;                  ///< drawn at any size; false for a face of bitmap strikes alone
  std::vector<int> fixedSizes;           ///< the pixel sizes of its bitmap strikes, ascending
  bool regular = false;                  ///< regular weight (400), normal width, upright
};

/// Reads the face's names and counts (the source must seek); names ranked for userLanguage
/// (RankFaceNames). Throws FontFormatError with FreeType's text for a file it cannot read,
/// FontFileError when the source fails, std::bad_alloc past the budget.
OutlineFaceInfo ReadOutlineFaceInfo(SeekableSource& source, const std::string& path, long faceIndex,
                                    MemoryBudget& budget, std::uint16_t userLanguage = 0);

}  // namespace tilemo
