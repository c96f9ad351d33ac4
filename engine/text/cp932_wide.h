// Conversions between code page 932 bytes and UTF-16 for the Windows builds. Always code page
// 932, never the thread's ANSI code page, so behaviour does not depend on the Windows locale.
// Texts of any length convert whole: the system's conversions count in int, so a text longer
// than that goes through them in pieces that end on character boundaries.
#pragma once

#include <cstddef>
#include <string>

namespace tilemo {

/// Converts code page 932 bytes to UTF-16; false when the bytes are not valid code page 932.
bool Cp932ToWide(const std::string& bytes, std::wstring& wide);

/// Converts UTF-16 to code page 932 without best-fit look-alikes; a character without a 932
/// form becomes '?', which is not a full-width character. With lostCharacters, it is set to
/// whether any character became that '?' (a '?' in the text itself is no loss).
std::string WideToCp932(const std::wstring& wide, bool* lostCharacters = nullptr);

/// Cp932ToWide in pieces of at most pieceLimit bytes (Cp932ToWide uses the largest the system
/// takes); a test makes them small.
bool Cp932ToWidePieces(const std::string& bytes, std::wstring& wide, std::size_t pieceLimit);

/// WideToCp932 in pieces of at most pieceLimit UTF-16 units.
std::string WideToCp932Pieces(const std::wstring& wide, std::size_t pieceLimit, bool* lostCharacters = nullptr);

}  // namespace tilemo
