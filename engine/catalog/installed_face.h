// The installed outline fonts as the catalogue knows them, whatever the platform lists them
// from: one description of each face, and the rules for which face a name chooses and in what
// order a listing shows them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/outline/outline_face_info.h"

namespace tilemo {

/// One face of an installed outline font.
struct InstalledFace {
  std::string path;      ///< the font file (engine path form)
  int faceIndex = 0;     ///< the face within a collection (.ttc, .otc); 0 otherwise
  OutlineFaceInfo info;  ///< its names by the one rule, format, counts and style
};

/// The face's family name as listings show it: the first of its families.
const std::string& FamilyOf(const InstalledFace& face);

/// The name that chooses exactly this face and that the listing shows: its first styled name
/// ("DejaVu Sans Bold"), else its family.
std::string ListingNameOf(const InstalledFace& face);

/// True for the names of TrueType and OpenType fonts and collections: .ttf, .otf, .ttc, .otc in
/// any case.
bool HasOutlineFontExtension(std::string_view fileName);

/// The family names a back-end is asked for to find the faces a name may mean: for
/// "FAMILY:style=STYLE" (fontconfig's pattern) the family alone; else the name itself, then
/// each beginning of it that ends before a space, longest first ("DejaVu Sans Bold": "DejaVu
/// Sans", "DejaVu"), since a style may follow the family.
std::vector<std::string> FamiliesToAsk(std::string_view name);

/// The face a name means among faces in any order: a face one of whose styled names it is
/// ("DejaVu Sans Bold", or "DejaVu Sans:style=Bold"), else one of whose families it is; of
/// several, styled ones first, then regular ones, then in the order of path and face index.
/// Names compare without regard to case (SameFaceName). None when no face bears the name.
std::optional<InstalledFace> ChooseInstalledFace(std::vector<InstalledFace> faces, std::string_view name);

/// ChooseInstalledFace with faces read only as far as needed: `listed` are the faces as a
/// platform's list names them (fontconfig's families and styles, every family with every
/// style, and its regular flag), `describe` reads a face by the one rule, or none. Faces are
/// read in the order their listed names rank them, until none left could rank before the best
/// read so far: where the list's names are the face's own, the face ChooseInstalledFace would
/// choose among the faces read, after reading one or two of a family of dozens.
std::optional<InstalledFace> ChooseListedFace(
    std::vector<InstalledFace> listed, std::string_view name,
    const std::function<std::optional<InstalledFace>(const InstalledFace& listed)>& describe);

/// The listing's order of faces: by listing name without regard to case, then path, then face.
std::vector<InstalledFace> InstalledListingOrder(std::vector<InstalledFace> faces);

}  // namespace tilemo
