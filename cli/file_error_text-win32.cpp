#include "file_error_text.h"
#include "quoting.h"

namespace tilemo::cli {

// The file error texts already follow the system's error codes on Windows.
std::string FileErrorForUser(const FontFileError& error) {
  return FileErrorText(error.cause(), QuoteControls(error.path().bytes()));
}

}  // namespace tilemo::cli
