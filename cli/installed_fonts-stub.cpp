// Until the system's lists are read, no font is installed.
#include "installed_fonts.h"

namespace tilemo::cli {

std::optional<InstalledFont> FindInstalledFont(const std::string&) { return std::nullopt; }

std::vector<InstalledFont> ListInstalledFonts() { return {}; }

}  // namespace tilemo::cli
