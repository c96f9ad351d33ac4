/*
 * Opens font files for reading where a plain open already shares them, giving nullptr when opening
 * throws a FontFileError.
 */
#include "catalog/shared_font_file.h"

#include "files/font_file.h"
#include "files/font_file_error.h"

namespace tilemo {

std::FILE* OpenSharedForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::unique_ptr<SeekableSource> OpenFontToDescribe(const std::string& path) {
  try {
    return std::make_unique<FontFile>(FilePath(path));
  } catch (const FontFileError&) {
    return nullptr;
  }
}

}  // namespace tilemo
