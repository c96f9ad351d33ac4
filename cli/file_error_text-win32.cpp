#include "file_error_text.h"

namespace tilemo::cli {

// The file error texts already follow the system's error codes on Windows.
std::string FileErrorForUser(const FontFileError& error) { return error.message(); }

}  // namespace tilemo::cli
