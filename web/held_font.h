// A font the page keeps in memory: set-up's fonts as fetched, and the user's own files.
#pragma once

#include <cstddef>
#include <string>

namespace tilemo::web {

/// The largest font file the page keeps: an eighth of the most memory the core may grow to
/// (web/CMakeLists.txt), since its bytes are held twice while they are handed over and the
/// engine's budget for drawing is a third of that memory. The largest CJK outline collections
/// are well under it.
inline constexpr std::size_t kMostFontBytes = 64u << 20;

/// A font's bytes, kept for every request that names it.
struct HeldFont {
  std::string name;     ///< as the page lists it (UTF-8); errors name the font by it
  std::string bytes;    ///< the file as it came
  bool outline = false; ///< a TrueType or OpenType font or collection, drawn through FreeType
  std::string problem;  ///< why the page cannot draw from it (a status line); empty when it can
  bool wantsOutlineCore = false;  ///< an outline font handed to the core built without outline fonts
};

/// Keeps a font, having looked at its header: a file that is no BDF or PCF font, plain or
/// gzip-compressed, nor an outline font whose first face FreeType opens, or a plain BDF file cut
/// short (no ENDFONT at its end), gets the problem that names what is wrong with it (all four
/// kinds named when it is none of them). Its first bytes tell
/// an outline font, whatever its name; the core built without outline fonts only marks it as
/// wanting the other core (wantsOutlineCore).
HeldFont HoldFont(std::string name, std::string bytes);

}  // namespace tilemo::web
