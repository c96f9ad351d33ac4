// Installed fonts on Windows: the font files of the system's Fonts folder and of the user's,
// where Windows 10 1809 and later install a font for one user; each face described by the
// catalogue from its own name table, in every language it has names in.
#include <windows.h>

#include "catalog/face_reader.h"
#include "catalog/font_search.h"
#include "catalog/installed_fonts.h"
#include "text/utf8_wide.h"

namespace tilemo {

namespace {

std::vector<std::string> InstalledFontFolders() {
  std::vector<std::string> folders;
  std::wstring windows(MAX_PATH, L'\0');
  const UINT got = GetWindowsDirectoryW(windows.data(), static_cast<UINT>(windows.size()));
  if (got > 0 && got < windows.size()) {
    windows.resize(got);
    folders.push_back(JoinPath(WideToUtf8(windows), "Fonts"));
  }
  if (const auto localAppData = ProcessSearchEnvironment().localAppData; localAppData && !localAppData->empty()) {
    folders.push_back(JoinPath(*localAppData, "Microsoft\\Windows\\Fonts"));
  }
  return folders;
}

std::vector<InstalledFace> InstalledFaces(std::uint16_t userLanguage) {
  std::vector<InstalledFace> faces;
  for (const std::string& folder : InstalledFontFolders()) {
    for (const std::string& file : FilesIn(folder)) {
      if (!HasOutlineFontExtension(file)) continue;
      for (InstalledFace& face : DescribeFaces(JoinPath(folder, file), userLanguage)) {
        faces.push_back(std::move(face));
      }
    }
  }
  return faces;
}

}  // namespace

std::optional<InstalledFace> FindInstalledFont(const std::string& name, std::uint16_t userLanguage) {
  if (name.empty()) return std::nullopt;
  return ChooseInstalledFace(InstalledFaces(userLanguage), name);
}

std::vector<InstalledFace> ListInstalledFonts(std::uint16_t userLanguage) {
  return InstalledListingOrder(InstalledFaces(userLanguage));
}

}  // namespace tilemo
