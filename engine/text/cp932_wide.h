// Conversions between code page 932 bytes and UTF-16 for the Windows builds. Always code page
// 932, never the thread's ANSI code page, so behaviour does not depend on the Windows locale.
#pragma once

#include <string>

namespace tilemo {

/// Converts code page 932 bytes to UTF-16; false when the bytes are not valid code page 932.
bool Cp932ToWide(const std::string& bytes, std::wstring& wide);

/// Converts UTF-16 to code page 932 without best-fit look-alikes; a character without a 932
/// form becomes '?', which is not a full-width character.
std::string WideToCp932(const std::wstring& wide);

}  // namespace tilemo
