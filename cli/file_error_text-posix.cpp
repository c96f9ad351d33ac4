#include <cstring>

#include "file_error_text.h"

namespace tilemo::cli {

std::string FileErrorForUser(const FontFileError& error) {
  // The engine sorts errno into a few causes, the ones the Windows program has texts for; a
  // POSIX user expects the system's own words, as other tools give them ("Is a directory",
  // "Too many levels of symbolic links").
  if (error.osError() == 0) return error.message();
  return error.path().bytes() + ": " + std::strerror(static_cast<int>(error.osError()));
}

}  // namespace tilemo::cli
