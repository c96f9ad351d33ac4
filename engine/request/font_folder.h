// The font folder, named once for listing and opening alike.
#pragma once

#include <string>

namespace tilemo {

/// The folder, under the current one, whose BDF files make up the font list.
inline constexpr char kFontFolder[] = "font";
/// The files of the font folder that the list shows.
inline constexpr char kFontListPattern[] = "font/*.bdf";
/// The prefix that turns a font list entry into its path, for callers that keep no copy of
/// their own.
inline constexpr char kFontFolderPrefix[] = "./font/";

/// The path under which a font list entry is opened: the prefix followed directly by the entry.
inline std::string FontPathFor(const std::string& folderPrefix, const std::string& fontName) {
  return folderPrefix + fontName;
}

}  // namespace tilemo
