#include <windows.h>

#include <cwchar>

#include "catalog/font_folder.h"
#include "text/cp932_wide.h"
#include "text/utf8_wide.h"

namespace tilemo {

namespace {

bool EndsWithBdf(const std::wstring& name) {
  return name.size() >= 5 && _wcsicmp(name.c_str() + name.size() - 4, L".bdf") == 0;
}

}  // namespace

std::vector<std::string> ListFontFolder(const std::string& folderPrefix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((Utf8ToWide(folderPrefix) + L"*.bdf").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // "*.bdf" also matches through the 8.3 short name (x.bdfx is X~1.BDF), so the long name is
    // checked again; folders are not fonts.
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !EndsWithBdf(name)) continue;
    names.push_back(WideToUtf8(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  SortLikeFontList(names);
  return names;
}

std::string FontListSortKey(const std::string& name) { return WideToCp932(Utf8ToWide(name)); }

bool PathExists(const std::string& enginePath) {
  std::wstring wide;
  if (!Utf8ToWide(enginePath, wide)) return false;  // as FontFile never opens such a path
  return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool HasFolderPart(const std::string& enginePath) {
  // A drive ("C:x.bdf") is a folder part too. In UTF-8 every byte of a multi-byte character is
  // 0x80 or above, so a '\' byte is always a separator (in code page 932 it may be a trail byte,
  // as in 表, 95 5C).
  return enginePath.find_first_of("/\\:") != std::string::npos;
}

}  // namespace tilemo
