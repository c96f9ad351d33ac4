// The prefix that turns a font list entry into a path.
#pragma once

#include <string>

namespace tilemo {

/// Resource number of the font folder prefix in the Windows program's string table.
inline constexpr unsigned kIdsFontDir = 102;

/// Built-in copy of the prefix, for programs that carry no string table.
inline constexpr char kDefaultFontDir[] = "./font/";

/// The font folder prefix (code page 932): the program's string resource when it has a string
/// table, otherwise the built-in copy. A string table without the entry gives the empty prefix.
std::string FontFolderPrefix();

}  // namespace tilemo
