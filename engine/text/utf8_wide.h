// UTF-8 and UTF-16 for the Windows builds. Windows names files, environment values and console
// text in UTF-16; the program keeps them as UTF-8 (see FilePath) and converts at the system
// call. Done here rather than by MultiByteToWideChar, which counts in int, so texts of any
// length convert whole, by the same strict reading of UTF-8 as the rest of the engine.
#pragma once

#include <string>

namespace tilemo {

/// UTF-8 to UTF-16; false when the bytes are not well-formed UTF-8 (each malformed sequence is
/// then U+FFFD in wide).
bool Utf8ToWide(const std::string& utf8, std::wstring& wide);

/// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::wstring Utf8ToWide(const std::string& utf8);

/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(const std::wstring& wide);

}  // namespace tilemo
