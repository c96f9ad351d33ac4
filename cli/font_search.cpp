/*
 * Turns a font name, or no name at all, into the path of a font file. FontSearchPath sets the
 * order of folders from the environment, and that order is the precedence for the rest:
 * FontsOnPath, FindFont and ChooseDefaultFont walk the folders they are given from front to back
 * and let the earlier ones win. ReadHeader turns a file that cannot be read as a font into no
 * value, so that listing and the search for a default pass over it.
 */
#include "font_search.h"

#include <algorithm>

#include "font_catalog.h"
#include "files/font_file.h"
#include "files/font_file_error.h"
#include "files/font_format_error.h"
#include "text/font_charset.h"

namespace tilemo::cli {

namespace {

#ifdef _WIN32
constexpr char kListSeparator = ';';
#else
constexpr char kListSeparator = ':';
#endif

// The font extensions, longest first so that .pcf.gz is taken whole.
constexpr const char* kFontExtensions[] = {".pcf.gz", ".bdf.gz", ".pcf", ".bdf"};

// Only ASCII A to Z change, whatever the locale; the bytes of other characters stay as they are.
std::string Lower(std::string text) {
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// The length of the name's font extension, or 0.
std::size_t FontExtensionLength(const std::string& file) {
  const std::string lower = Lower(file);
  for (const char* extension : kFontExtensions) {
    const std::string ext = extension;
    // The strict comparison demands at least one character before the extension: "a.pcf.gz" gives
    // 7, while a file named just ".bdf" gives 0.
    if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) return ext.size();
  }
  return 0;
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // When no separator is left, end becomes list.size() and start moves one past it, which ends the
  // loop. On POSIX "a::b" gives "a" and "b".
  while (start <= list.size()) {
    std::size_t end = list.find(kListSeparator, start);
    if (end == std::string::npos) end = list.size();
    // An empty entry names no folder (not the current one, which ./font already covers).
    if (end > start) parts.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

#ifndef _WIN32
// A POSIX path that starts at the root; the empty path is not one.
bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }
#endif

bool Holds(const std::vector<std::string>& filesOfFolder, const std::string& name) {
  return std::find(filesOfFolder.begin(), filesOfFolder.end(), name) != filesOfFolder.end();
}

// The reason for a failure is dropped: a file error, a format error and exhausted memory all give
// no value, while other exceptions pass to the caller. Each call has its own budget of 16 << 20 =
// 16,777,216, so one file's use does not count against the next.
std::optional<FontHeader> ReadHeader(const std::string& path) {
  try {
    FontFile file(path);
    MemoryBudget budget(16u << 20);
    return ReadFontHeader(file, path, budget);
  } catch (const FontFileError&) {
  } catch (const FontFormatError&) {
  } catch (const std::bad_alloc&) {
  }
  return std::nullopt;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // A slash is accepted beside the platform's own separator, so "/" and "a.bdf" join as "/a.bdf"
  // with nothing doubled.
  if (folder.back() == '/' || folder.back() == kFolderSeparator) return folder + name;
  return folder + kFolderSeparator + name;
}

std::vector<std::string> FontPathEntries(const SearchEnvironment& environment) {
  return environment.fontPath ? SplitList(*environment.fontPath) : std::vector<std::string>();
}

std::vector<std::string> FontSearchPath(const SearchEnvironment& environment) {
  std::vector<std::string> folders = {"font"};
#ifdef _WIN32
  if (environment.programFolder) folders.push_back(JoinPath(*environment.programFolder, "font"));
  for (const std::string& folder : FontPathEntries(environment)) folders.push_back(folder);
  if (environment.localAppData && !environment.localAppData->empty()) {
    folders.push_back(JoinPath(JoinPath(*environment.localAppData, "tilemo"), "fonts"));
  }
#else
  for (const std::string& folder : FontPathEntries(environment)) folders.push_back(folder);
  // The XDG base directories, with their documented defaults when unset or empty. The rules
  // call a relative path there invalid: XDG_DATA_HOME then takes its default, and a relative
  // entry of XDG_DATA_DIRS is skipped.
  if (environment.dataHome && IsAbsolute(*environment.dataHome)) {
    folders.push_back(*environment.dataHome + "/tilemo/fonts");
  } else if (environment.home && !environment.home->empty()) {
    folders.push_back(*environment.home + "/.local/share/tilemo/fonts");
  }
  // The defaults stand in only for an unset or empty variable; a list of nothing but relative
  // entries adds no folder.
  const std::string dataDirs = environment.dataDirs && !environment.dataDirs->empty()
                                   ? *environment.dataDirs
                                   : std::string("/usr/local/share:/usr/share");
  for (const std::string& folder : SplitList(dataDirs)) {
    if (IsAbsolute(folder)) folders.push_back(folder + "/tilemo/fonts");
  }
#endif
  for (const std::string& folder : environment.systemFolders) folders.push_back(folder);
  // A folder named twice is searched once, where it first stands.
  std::vector<std::string> unique;
  for (const std::string& folder : folders) {
    // Folders compare as plain strings, so "/a" and "/a/" count as two.
    if (std::find(unique.begin(), unique.end(), folder) == unique.end()) unique.push_back(folder);
  }
  return unique;
}

std::vector<FontOnPath> FontsOnPath(const std::vector<std::string>& folders) {
  std::vector<FontOnPath> fonts;
  std::vector<std::string> seen;
  for (const std::string& folder : folders) {
    std::vector<std::string> files = FilesIn(folder);
    // Sorting fixes which file comes first whatever order FilesIn gives: "a.bdf" stands before
    // "a.pcf", so the latter is marked shadowed even within one folder.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      const std::size_t extension = FontExtensionLength(file);
      if (extension == 0) continue;
      const std::string name = file.substr(0, file.size() - extension);
      const bool shadowed = std::find(seen.begin(), seen.end(), name) != seen.end();
      if (!shadowed) seen.push_back(name);
      fonts.push_back({name, folder, JoinPath(folder, file), shadowed});
    }
  }
  return fonts;
}

std::optional<std::string> FindFont(const std::string& name, const std::vector<std::string>& folders) {
  if (name.empty()) return std::nullopt;
  // A name with a folder part is returned unchecked, so a caller cannot take the result as proof
  // that the file exists.
  if (HasFolderPart(name)) return name;
  // Folder order outranks extension order: "a.pcf.gz" in the first folder wins over "a.bdf" in the
  // second. A name that already carries a font extension is tried as written before any is added.
  for (const std::string& folder : folders) {
    const std::vector<std::string> files = FilesIn(folder);
    if (FontExtensionLength(name) > 0 && Holds(files, name)) return JoinPath(folder, name);
    for (const char* extension : {".bdf", ".pcf", ".pcf.gz", ".bdf.gz"}) {
      if (Holds(files, name + extension)) return JoinPath(folder, name + extension);
    }
  }
  if (PathExists(name)) return name;
  return std::nullopt;
}

std::vector<ListedFont> ListFontsOnPath(const std::vector<std::string>& folders) {
  std::vector<ListedFont> listed;
  // Shadowing is settled by name before headers are read, so an unreadable first file is left out
  // here yet still marks later ones as shadowed.
  for (const FontOnPath& font : FontsOnPath(folders)) {
    if (auto header = ReadHeader(font.path)) listed.push_back({font, *header});
  }
  return listed;
}

DefaultFontChoice ChooseDefaultFont(const SearchEnvironment& environment, const std::vector<std::string>& folders) {
  // As the Windows program's list shows the font folder: its first entry.
  const std::vector<std::string> inFontFolder = ListFontFolder();
  if (!inFontFolder.empty()) return {JoinPath("font", inFontFolder.front()), {}};
  // A default set in the environment is binding: when it is not found, the result is a problem
  // text and not some other font.
  if (environment.defaultFont && !environment.defaultFont->empty()) {
    if (auto path = FindFont(*environment.defaultFont, folders)) return {path, {}};
    return {std::nullopt, "TILEMO_FONT names " + *environment.defaultFont + ", which is not on the font path"};
  }
  // This pass runs over the whole path first, so a readable, unshadowed jiskan16 in the last
  // folder wins over another kana font in the first.
  for (const FontOnPath& font : FontsOnPath(folders)) {
    if (!font.shadowed && font.name == "jiskan16" && ReadHeader(font.path)) return {font.path, {}};
  }
  for (const FontOnPath& font : FontsOnPath(folders)) {
    if (font.shadowed) continue;
    const auto header = ReadHeader(font.path);
    if (!header) continue;
    const auto charset = CharsetOfFont(header->charsetRegistry, header->charsetEncoding);
    // A character set that CharsetOfFont does not know gives no value and is passed over, as is
    // one without kana.
    if (charset && CharsetHasKana(*charset)) return {font.path, {}};
  }
  return {std::nullopt, "no font found; searched " + FolderList(folders)};
}

std::string FolderList(const std::vector<std::string>& folders) {
  std::string list;
  for (const std::string& folder : folders) list += (list.empty() ? "" : ", ") + folder;
  return list;
}

std::string FormatName(const FontHeader& header) {
  return std::string(header.format == FontFormat::kPcf ? "PCF" : "BDF") + (header.compressed ? ".gz" : "");
}

}  // namespace tilemo::cli
