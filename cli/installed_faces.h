// The rules every platform's list of installed outline fonts follows: which face a family name
// means, how names compare, and the listing's order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installed_fonts.h"

namespace tilemo::cli {

/// A face of an installed font as the system's list gives it, with every family name it bears.
struct InstalledFace {
  InstalledFont font;                 ///< font.family is families' first
  std::vector<std::string> families;  ///< every family name, the listed one first
  bool regular = false;               ///< regular weight, upright, normal width
};

/// True for the names of TrueType and OpenType fonts and collections: .ttf, .otf, .ttc, .otc in
/// any case.
bool HasOutlineFontExtension(std::string_view fileName);

/// True when two family names are the same but for the case of letters: ASCII and full-width
/// Latin letters (ＩＰＡ is ｉｐａ), compared code point by code point in UTF-8.
bool SameFamilyName(std::string_view a, std::string_view b);

/// The face that a family name means among faces in any order: of those bearing the name, the
/// first regular one, else the first, in the order of path and face index; none when no face
/// bears it.
std::optional<InstalledFont> ChooseInstalledFace(std::vector<InstalledFace> faces, std::string_view name);

/// The listing's order of faces: by family name without regard to case, then path, then face.
std::vector<InstalledFont> InstalledListingOrder(std::vector<InstalledFace> faces);

}  // namespace tilemo::cli
