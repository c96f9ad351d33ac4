// What is wrong with a line's bytes when they are not in the encoding tilemo reads them in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tilemo::cli {

/// The offset of the first byte of text that begins no UTF-8 character (a malformed, overlong
/// or cut-short sequence); none for valid UTF-8.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

/// True when text is valid UTF-8 holding some character beyond ASCII: text a --sjis user
/// gave in UTF-8 rather than code page 932.
bool ReadsAsUtf8(std::string_view text);

/// Why UTF-8 text is not, "the text is not valid UTF-8 (byte 3 is 0xFF)"; none for valid UTF-8.
std::optional<std::string> InvalidUtf8Text(std::string_view text);

/// The message for --sjis text that was refused and reads as UTF-8: the encoding is the fault.
inline constexpr char kNotCp932Text[] =
    "the text is not code page 932: it reads as UTF-8 (--sjis takes code page 932 bytes; leave --sjis out "
    "for UTF-8)";

}  // namespace tilemo::cli
