// The outline fonts the system has installed, found by their family names: fontconfig's list
// on Linux, the Fonts folders on Windows (the system's and the user's).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tilemo::cli {

/// One face of an installed outline font.
struct InstalledFont {
  std::string family;      ///< the family name -f takes (as the listing shows it)
  std::string path;        ///< the font file (engine path form)
  int faceIndex = 0;       ///< the face within a collection (.ttc, .otc); 0 otherwise
  std::string format;      ///< "TrueType", "OpenType", "TrueType collection", ...
  long glyphs = 0;         ///< the face's glyph count
};

/// The installed face whose family name is `name` (any of its names, Japanese ones included,
/// compared without regard to case); none when no installed font bears it. Never a substitute.
std::optional<InstalledFont> FindInstalledFont(const std::string& name);

/// Every installed outline face, one entry a family name -f takes, in a stable order.
std::vector<InstalledFont> ListInstalledFonts();

}  // namespace tilemo::cli
