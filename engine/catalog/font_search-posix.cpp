#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>

#include "catalog/font_search.h"

namespace tilemo {

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

SearchEnvironment ProcessSearchEnvironment() {
  SearchEnvironment environment;
  environment.fontPath = Variable("TILEMO_FONT_PATH");
  environment.defaultFont = Variable("TILEMO_FONT");
  environment.dataHome = Variable("XDG_DATA_HOME");
  environment.dataDirs = Variable("XDG_DATA_DIRS");
  environment.home = Variable("HOME");
  // The X11 bitmap font folders, misc (where Debian's Japanese fonts go) first.
  for (const char* folder : {"/usr/share/fonts/X11/misc", "/usr/share/fonts/X11/75dpi",
                             "/usr/share/fonts/X11/100dpi", "/usr/share/fonts/X11/cyrillic",
                             "/usr/local/share/fonts/X11/misc"}) {
    if (IsFolder(folder)) environment.systemFolders.push_back(folder);
  }
  return environment;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The entry's type as the folder tells it saves a look-up a file; a link (followed) or a
    // file system that does not tell is asked.
    if (entry->d_type != DT_REG) {
      struct stat info {};
      if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
      if (::stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    }
    files.push_back(name);
  }
  ::closedir(dir);
  return files;
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace tilemo
