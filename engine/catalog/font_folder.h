// The font folder of --sjis: its files in the Windows program's order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tilemo {

/// The folder, under the current one, that the Windows program lists its fonts from and
/// --sjis looks in first; its entries are opened as this prefix followed by the name.
inline constexpr char kFontFolderPrefix[] = "./font/";

/// The names of the files matching *.bdf in the folder that folderPrefix names ("./font/"; no
/// folders), in the order of the Windows program's sorted font list (SortLikeFontList). Names
/// are in the engine's path form (bytes as the file system gives them on POSIX, UTF-8 on
/// Windows).
std::vector<std::string> ListFontFolder(const std::string& folderPrefix);
/// The font folder's list: ListFontFolder of "./font/".
std::vector<std::string> ListFontFolder();

/// Orders names (engine form) as the sorted font list does: by FontListSortKey, ASCII letters
/// compared without case; names whose keys differ only in case keep their keys' byte order,
/// and names of one key their own byte order.
void SortLikeFontList(std::vector<std::string>& names);

/// A name as the sorted font list compares it (platform part): on Windows its code page 932
/// form, the Windows program's order ('?' for a character without a form), else the name itself.
std::string FontListSortKey(const std::string& name);

/// True when the path (engine form) names anything at all: a file, a folder.
bool PathExists(const std::string& enginePath);

/// True when the path has a folder part, so it cannot be a plain font list entry.
bool HasFolderPart(const std::string& enginePath);

}  // namespace tilemo
