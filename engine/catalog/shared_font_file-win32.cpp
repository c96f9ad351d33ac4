#include "catalog/shared_font_file.h"

#include "files/font_file_path.h"

namespace tilemo {

// _wfopen opens for reading shared with every other reader and writer, as the files of the
// fonts in use must be; the path goes to the system in UTF-16, not through a code page.
std::FILE* OpenSharedForReading(const std::string& path) {
  const FilePath file(path);
  if (!file.valid()) return nullptr;
  return _wfopen(file.wide().c_str(), L"rb");
}

std::unique_ptr<SeekableSource> OpenFontToDescribe(const std::string& path) {
  auto file = std::make_unique<SharedFontFile>(path);
  if (!file->open()) return nullptr;
  return file;
}

}  // namespace tilemo
