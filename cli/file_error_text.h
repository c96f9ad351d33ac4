// How tilemo tells a font file that cannot be opened or read.
#pragma once

#include <string>

#include "files/font_file_error.h"

namespace tilemo::cli {

/// The error as a message (engine path form, without "tilemo: "): on POSIX the path and the
/// cause in the system's own words ("/etc: Is a directory"); on Windows the file error's text.
std::string FileErrorForUser(const FontFileError& error);

}  // namespace tilemo::cli
