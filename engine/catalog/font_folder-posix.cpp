/*
 * Lists font files and answers path questions with POSIX calls. The listing filters entries by
 * suffix, then by file type, and hands the names left to SortLikeFontList, which takes its keys
 * from FontListSortKey here.
 */
#include <dirent.h>
#include <sys/stat.h>

#include "catalog/font_folder.h"

namespace tilemo {

namespace {

bool EndsWithBdf(const std::string& name) {
  // At least one byte must stand before the suffix, so a file named just ".bdf" is passed over.
  if (name.size() < 5) return false;
  std::string suffix = name.substr(name.size() - 4);
  for (char& c : suffix) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return suffix == ".bdf";
}

}  // namespace

std::vector<std::string> ListFontFolder(const std::string& folderPrefix) {
  std::vector<std::string> names;
  const std::string& folder = folderPrefix;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // The Windows program's list is matched without case (its file system's rule) and shows
    // files only.
    if (!EndsWithBdf(name)) continue;
    struct stat info {};
    // The name is appended directly, so a non-empty prefix must end in '/'; stat follows links, so
    // a link to a regular file is listed.
    if (::stat((folder + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  SortLikeFontList(names);
  return names;
}

std::string FontListSortKey(const std::string& name) { return name; }

bool PathExists(const std::string& enginePath) {
  struct stat info {};
  return ::stat(enginePath.c_str(), &info) == 0;
}

bool HasFolderPart(const std::string& enginePath) { return enginePath.find('/') != std::string::npos; }

}  // namespace tilemo
