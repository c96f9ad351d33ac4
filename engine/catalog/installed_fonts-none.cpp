// Installed fonts where the system has no list of them (the page's WebAssembly): none. The page
// lists its own fonts.
#include "catalog/installed_fonts.h"

namespace tilemo {

std::optional<InstalledFace> FindInstalledFont(const std::string&, std::uint16_t) { return std::nullopt; }

std::vector<InstalledFace> ListInstalledFonts(std::uint16_t) { return {}; }

}  // namespace tilemo
