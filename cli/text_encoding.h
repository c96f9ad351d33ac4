// Conversions between the encodings the command-line tool meets: the engine's code page 932
// and UTF-8 on terminals and in pipes. (The system's UTF-16 on Windows: text/utf8_wide.h.)
#pragma once

#include <string>

namespace tilemo::cli {

/// Stands in for a character that has no code page 932 form. It is neither ASCII, nor
/// half-width katakana, nor a lead byte, so the engine's full-width check refuses the text and
/// widening leaves it alone.
inline constexpr char kNoCp932Form = '\x80';

/// UTF-8 to code page 932 without best-fit look-alikes; a character without a 932 form, or a
/// malformed sequence, becomes kNoCp932Form.
std::string Utf8ToCp932(const std::string& utf8);

/// Code page 932 to UTF-8; bytes that are not code page 932 become U+FFFD.
std::string Cp932ToUtf8(const std::string& cp932);

}  // namespace tilemo::cli
