// How tilemo tells a font file that cannot be opened or read, or that is no font it reads.
#pragma once

#include <string>

#include "files/font_file_error.h"
#include "files/font_format_error.h"

namespace tilemo::cli {

/// What tilemo says of a file that no reader takes: every format it reads, where the engine's
/// own words name only the bitmap ones its first bytes are checked against.
inline constexpr char kNoFontTilemoReads[] =
    "not a BDF or PCF font (plain or gzip-compressed), nor a TrueType or OpenType font or collection";

/// The error as a message (engine path form, without "tilemo: "): on POSIX the path and the
/// cause in the system's own words ("/etc: Is a directory"); on Windows the file error's text.
/// A path holding control characters is quoted (QuoteControls).
std::string FileErrorForUser(const FontFileError& error);

/// The reason a font cannot be used, as tilemo words it (kNoFontTilemoReads for the engine's
/// kNotAFont).
std::string FontFormatReasonForUser(const std::string& reason);

/// "path: reason" of a font that cannot be used, the path quoted when it holds control
/// characters and the reason as FontFormatReasonForUser words it.
std::string FontFormatErrorForUser(const FontFormatError& error);

}  // namespace tilemo::cli
