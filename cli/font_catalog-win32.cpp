#include <windows.h>

#include <cwchar>

#include "font_catalog.h"
#include "text/cp932_chars.h"
#include "text/shift_jis.h"
#include "text/cp932_wide.h"

namespace tilemo::cli {

namespace {

bool EndsWithBdf(const std::wstring& name) {
  return name.size() >= 5 && _wcsicmp(name.c_str() + name.size() - 4, L".bdf") == 0;
}

}  // namespace

std::vector<std::string> ListFontFolder(const std::string& folderPrefix) {
  std::vector<std::string> names;
  std::wstring folder;
  Cp932ToWide(folderPrefix, folder);
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"*.bdf").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // "*.bdf" also matches through the 8.3 short name (x.bdfx is X~1.BDF), so the long name is
    // checked again; folders are not fonts.
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !EndsWithBdf(name)) continue;
    names.push_back(WideToCp932(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  SortLikeFontList(names);
  return names;
}

bool PathExists(const std::string& enginePath) {
  std::wstring wide;
  if (!Cp932ToWide(enginePath, wide)) return false;
  return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool HasFolderPart(const std::string& enginePath) {
  // A drive ("C:x.bdf") is a folder part too. The walk goes by characters because '\' (0x5C)
  // is also the trail byte of many double-byte characters, such as 表 (95 5C).
  for (std::size_t i = 0; i < enginePath.size(); i += Cp932CharLength(enginePath, i)) {
    const char c = enginePath[i];
    if (c == '/' || c == '\\' || c == ':') return true;
  }
  return false;
}

}  // namespace tilemo::cli
