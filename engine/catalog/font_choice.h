// The fonts a run draws from: those the names of -f (or TILEMO_FONT) find, or the default font.
// Which font a name means is the catalogue's; how a front end words a name not found is its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/font_search.h"

namespace tilemo {

/// Why a run has no fonts.
enum class FontChoiceFault {
  kNone,       ///< the fonts were found
  kNotFound,   ///< `name` is neither on the font path nor an installed family
  kBadFace,    ///< `name` is a collection's file whose colon is followed by no face number
  kNoDefault,  ///< no name given, and no default font on the path
};

/// The fonts a run draws from, or why there are none.
struct ChosenFonts {
  std::vector<std::string> paths;  ///< in the order the names gave them; empty with a fault
  std::vector<long> faces;         ///< each path's face in a collection (FILE:N), else 0
  FontChoiceFault fault = FontChoiceFault::kNone;
  bool fromEnvironment = false;       ///< the name at fault is TILEMO_FONT's
  std::string name;                   ///< the name at fault, as given
  std::string collection;             ///< kBadFace: the collection's path
  std::string face;                   ///< kBadFace: what follows its colon
  std::vector<std::string> searched;  ///< the folders of the font path, in order
};

/// The most faces FILE:N may name: FreeType counts a collection's faces in 16 bits.
inline constexpr long kMostFaceIndex = 0xFFFF;

/// Each of names (engine path form), in order; with no names, the default font
/// (ChooseDefaultFont), TILEMO_FONT looked up exactly as a name is. A name is FILE:N, face N of
/// FILE when FILE (a path, or a name on the search path) is a file with an outline font's
/// extension; else a font on the search path (FindFont); else an installed outline face
/// (FindInstalledFont), its names ranked for userLanguage. A file named with a colon in it is
/// that file when the part after its colon is no face number; when no such file exists either,
/// the face number is the fault.
ChosenFonts ChooseFonts(const std::vector<std::string>& names, const SearchEnvironment& environment,
                        std::uint16_t userLanguage);

/// With no names, the default font chosen and its JIS X 0201 partner after it when the path
/// has one (HalfWidthPartner), so that the default draws ASCII and half-width kana too.
ChosenFonts ChooseDefaultFonts(const SearchEnvironment& environment, std::uint16_t userLanguage);

}  // namespace tilemo
