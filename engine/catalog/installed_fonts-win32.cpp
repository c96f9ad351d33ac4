// Installed fonts on Windows: the font files of the system's Fonts folder and of the user's,
// where Windows 10 1809 and later install a font for one user; each face described by the
// catalogue from its own name table, in every language it has names in. The descriptions are
// kept in the user's cache under each file's size and time, so a lookup after the first opens
// no font file.
#include <windows.h>

#include <cstdio>
#include <optional>

#include "catalog/face_cache.h"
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

// The font files of a folder with their sizes and times, as the folder lists them: no file is
// opened.
std::vector<ListedFile> OutlineFontFiles(const std::string& folder) {
  std::vector<ListedFile> files;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((Utf8ToWide(folder) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    const std::string name = WideToUtf8(found.cFileName);
    if (!HasOutlineFontExtension(name)) continue;
    files.push_back({JoinPath(folder, name),
                     static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow,
                     static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                         found.ftLastWriteTime.dwLowDateTime});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

// The cache of the faces' descriptions: the user's own, one for each language names are ranked
// for; none without LOCALAPPDATA.
std::optional<std::wstring> CachePath(std::uint16_t userLanguage) {
  const auto localAppData = ProcessSearchEnvironment().localAppData;
  if (!localAppData || localAppData->empty()) return std::nullopt;
  const std::wstring folder = Utf8ToWide(JoinPath(*localAppData, "tilemo"));
  CreateDirectoryW(folder.c_str(), nullptr);  // there already, or made; a cache that cannot be kept is made each run
  std::wstring language;
  for (int shift = 12; shift >= 0; shift -= 4) language += L"0123456789abcdef"[(userLanguage >> shift) & 0xF];
  return folder + L"\\installed-faces-" + language + L".cache";
}

std::string ReadCacheFile(const std::wstring& path) {
  std::string text;
  if (std::FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

// Written whole to a file of its own and then put in the cache's place, so that a run that
// reads it meanwhile, or one that stops midway, never sees half a cache.
void WriteCacheFile(const std::wstring& path, const std::string& text) {
  const std::wstring written = path + L".new";
  std::FILE* file = _wfopen(written.c_str(), L"wb");
  if (file == nullptr) return;
  const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) == 0 && whole) {
    MoveFileExW(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  } else {
    DeleteFileW(written.c_str());
  }
}

// Every face of the Fonts folders: from the cache for the files whose size and time it has,
// read from the files for the others, and the cache written again when any was read.
std::vector<InstalledFace> InstalledFaces(std::uint16_t userLanguage) {
  std::vector<ListedFile> files;
  for (const std::string& folder : InstalledFontFolders()) {
    for (ListedFile& file : OutlineFontFiles(folder)) files.push_back(std::move(file));
  }
  const std::optional<std::wstring> cachePath = CachePath(userLanguage);
  std::vector<CachedFile> cache = cachePath ? ReadFaceCache(ReadCacheFile(*cachePath)) : std::vector<CachedFile>();
  CachedFaces found = FacesOfFiles(files, cache, [userLanguage](const std::string& path) {
    return DescribeFaces(path, userLanguage);
  });
  if (found.described && cachePath) WriteCacheFile(*cachePath, WriteFaceCache(cache));
  return std::move(found.faces);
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
