#include <cstring>

#include "file_error_text.h"
#include "quoting.h"

namespace tilemo::cli {

std::string FileErrorForUser(const FontFileError& error) {
  // The engine sorts errno into a few causes, the ones the Windows program has texts for; a
  // POSIX user expects the system's own words, as other tools give them ("Is a directory",
  // "Too many levels of symbolic links").
  const std::string path = QuoteControls(error.path().bytes());
  if (error.osError() == 0) return FileErrorText(error.cause(), path);
  return path + ": " + std::strerror(static_cast<int>(error.osError()));
}

}  // namespace tilemo::cli
