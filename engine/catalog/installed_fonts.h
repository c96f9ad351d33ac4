// The outline fonts the system has installed, found by their names: fontconfig's list on Linux,
// the Fonts folders on Windows (the system's and the user's). Which faces there are is the
// platform's to say; what each face is called, and which one a name chooses, the catalogue's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/installed_face.h"

namespace tilemo {

/// The installed face that `name` chooses (ChooseInstalledFace): a family ("DejaVu Sans",
/// "IPAゴシック", its regular face), a family and style ("DejaVu Sans Bold"), or fontconfig's
/// "FAMILY:style=STYLE"; none when no installed font bears it. Never a substitute.
/// Names are ranked for userLanguage (RankFaceNames). Platform part.
std::optional<InstalledFace> FindInstalledFont(const std::string& name, std::uint16_t userLanguage);

/// Every installed outline face, once each, in the listing's order (platform part).
std::vector<InstalledFace> ListInstalledFonts(std::uint16_t userLanguage);

}  // namespace tilemo
