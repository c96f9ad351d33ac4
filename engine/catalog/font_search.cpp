#include "catalog/font_search.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <tuple>

#include "catalog/font_folder.h"
#include "files/font_file.h"
#include "files/font_file_error.h"
#include "files/font_format_error.h"
#include "text/cp932_chars.h"
#include "text/font_charset.h"

namespace tilemo {

namespace {

#ifdef _WIN32
constexpr char kListSeparator = ';';
#else
constexpr char kListSeparator = ':';
#endif

std::string Lower(std::string text) {
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// Which of kFontExtensions the file name ends in, in any case, after a name of at least one byte.
std::optional<std::size_t> FontExtensionOf(const std::string& file) {
  // Only the bytes of an extension are lowered: '.' is never the trail byte of a code page 932
  // character, so an ASCII extension after it is the extension whatever comes before.
  for (std::size_t i = 0; i < std::size(kFontExtensions); ++i) {
    const std::string extension = kFontExtensions[i];
    if (file.size() > extension.size() && Lower(file.substr(file.size() - extension.size())) == extension) return i;
  }
  return std::nullopt;
}

// The name as the case rule compares it.
std::string FoldCase(const std::string& name, NameCase nameCase) {
  if (nameCase == NameCase::kAsWritten) return name;
  std::string folded = name;
  for (std::size_t i = 0; i < folded.size(); i += Cp932CharLength(folded, i)) {
    if (folded[i] >= 'A' && folded[i] <= 'Z') folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
  }
  return folded;
}

// A font file of a folder, its name split at its font extension.
struct FolderFont {
  std::string name;       // what -f takes
  std::string key;        // the name as the case rule compares it
  std::size_t extension;  // in kFontExtensions
  std::string file;       // as the folder spells it
};

std::optional<FolderFont> SplitFontFile(const std::string& file, NameCase nameCase) {
  const auto extension = FontExtensionOf(file);
  if (!extension) return std::nullopt;
  std::string name = file.substr(0, file.size() - std::strlen(kFontExtensions[*extension]));
  std::string key = FoldCase(name, nameCase);
  return FolderFont{std::move(name), std::move(key), *extension, file};
}

// The font files among a folder's files, by name, and the files of one name in the order -f
// tries them, so that the first is the one -f finds; names alike under the case rule keep
// their bytes' order.
std::vector<FolderFont> FontsOfFolder(const std::vector<std::string>& files, NameCase nameCase) {
  std::vector<FolderFont> fonts;
  for (const std::string& file : files) {
    if (auto font = SplitFontFile(file, nameCase)) fonts.push_back(std::move(*font));
  }
  std::sort(fonts.begin(), fonts.end(), [](const FolderFont& a, const FolderFont& b) {
    return std::tie(a.key, a.extension, a.file) < std::tie(b.key, b.extension, b.file);
  });
  return fonts;
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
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

// The header of a font file; none, with what is wrong when asked, for a file that is no font.
std::optional<FontHeader> ReadHeader(const std::string& path, std::string* problem = nullptr) {
  std::string why;
  try {
    FontFile file(path);
    MemoryBudget budget(16u << 20);
    return ReadFontHeader(file, path, budget);
  } catch (const FontFileError& error) {
    why = error.message();
  } catch (const FontFormatError& error) {
    why = error.reason();
  } catch (const std::bad_alloc&) {
    why = "its header does not fit in 16 MiB";
  }
  if (problem != nullptr) *problem = why;
  return std::nullopt;
}

// An outline font's first face, or none with what is wrong when asked.
std::optional<OutlineFaceInfo> ReadOutlineInfo(const std::string& path, std::string& problem) {
  try {
    FontFile file(path);
    // A pipe is never on the font path's listing; only a file that seeks is asked.
    if (!file.CanSeek() || !IsOutlineFont(file)) return std::nullopt;
    MemoryBudget budget(64u << 20);
    return ReadOutlineFaceInfo(file, path, 0, budget);
  } catch (const FontFileError& error) {
    problem = error.message();
  } catch (const FontFormatError& error) {
    problem = error.reason();
  } catch (const std::bad_alloc&) {
    problem = "its tables do not fit in 64 MiB";
  }
  return std::nullopt;
}

}  // namespace

bool HasOutlineExtension(const std::string& file) {
  static constexpr const char* kOutlineExtensions[] = {".ttf", ".otf", ".ttc", ".otc"};
  const auto extension = FontExtensionOf(file);
  return extension && std::any_of(std::begin(kOutlineExtensions), std::end(kOutlineExtensions), [&](const char* outline) {
           return std::strcmp(kFontExtensions[*extension], outline) == 0;
         });
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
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
    if (std::find(unique.begin(), unique.end(), folder) == unique.end()) unique.push_back(folder);
  }
  return unique;
}

std::vector<FontOnPath> FontsOnPath(const std::vector<std::string>& folders, NameCase nameCase) {
  std::vector<FontOnPath> fonts;
  std::vector<std::string> seen;  // the names found so far, as the case rule compares them
  for (const std::string& folder : folders) {
    for (const FolderFont& font : FontsOfFolder(FilesIn(folder), nameCase)) {
      const bool shadowed = std::find(seen.begin(), seen.end(), font.key) != seen.end();
      if (!shadowed) seen.push_back(font.key);
      fonts.push_back({font.name, folder, JoinPath(folder, font.file), shadowed});
    }
  }
  return fonts;
}

std::optional<std::string> FontFileInFolder(const std::string& name, const std::vector<std::string>& files,
                                            const std::function<bool(const std::string& file)>& isFile,
                                            NameCase nameCase) {
  std::vector<std::string> candidates;
  if (FontExtensionOf(name)) candidates.push_back(name);
  for (const char* extension : kFontExtensions) candidates.push_back(name + extension);
  const std::vector<FolderFont> fonts = FontsOfFolder(files, nameCase);
  for (const std::string& candidate : candidates) {
    // The folder's own spelling of the name, its extension in any case (Big.BDF for Big.bdf);
    // of two spellings the one the listing shows first.
    const FolderFont wanted = *SplitFontFile(candidate, nameCase);
    for (const FolderFont& font : fonts) {
      if (font.extension == wanted.extension && font.key == wanted.key) return font.file;
    }
    // A folder that can be entered but not listed (mode 0311) still opens a file named exactly.
    if (isFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> FindFont(const std::string& name, const std::vector<std::string>& folders,
                                    NameCase nameCase) {
  if (name.empty()) return std::nullopt;
  if (HasFolderPart(name)) return name;
  for (const std::string& folder : folders) {
    const auto isFile = [&folder](const std::string& file) { return IsFile(JoinPath(folder, file)); };
    if (auto file = FontFileInFolder(name, FilesIn(folder), isFile, nameCase)) return JoinPath(folder, *file);
  }
  if (PathExists(name)) return name;
  return std::nullopt;
}

std::optional<std::string> FindFontByFileName(const std::string& name, const std::vector<std::string>& folders,
                                              const std::function<bool(const std::string& path)>& usable) {
  for (const std::string& folder : folders) {
    for (const char* extension : kFontExtensions) {
      const std::string path = JoinPath(folder, name + extension);
      if (IsFile(path) && usable(path)) return path;
    }
  }
  return std::nullopt;
}

std::optional<std::string> HalfWidthPartner(const std::string& defaultFont, const std::vector<std::string>& folders) {
  const auto header = ReadHeader(defaultFont);
  if (!header) return std::nullopt;
  const auto charset = CharsetOfFont(header->charsetRegistry, header->charsetEncoding);
  if (charset != FontCharset::kJisX0208 && charset != FontCharset::kJisX0212) return std::nullopt;
  auto isJisX0201 = [](const FontHeader& font) {
    return CharsetOfFont(font.charsetRegistry, font.charsetEncoding) == FontCharset::kJisX0201;
  };
  // The pairs of xfonts-base, as the page lists them; 8x16rk's PIXEL_SIZE says 24, so a pixel
  // size would not find it.
  static constexpr const char* kPairs[][2] = {
      {"jiskan16", "8x16rk"}, {"jiskan24", "12x24rk"}, {"k14", "7x14-JISX0201.1976-0"}};
#ifdef _WIN32
  const std::size_t separator = defaultFont.find_last_of("\\/");
#else
  const std::size_t separator = defaultFont.find_last_of('/');
#endif
  const auto file = SplitFontFile(separator == std::string::npos ? defaultFont : defaultFont.substr(separator + 1),
                                  kPlatformNameCase);
  for (const auto& [font, partner] : kPairs) {
    if (!file || file->key != FoldCase(font, kPlatformNameCase)) continue;
    const auto found = FindFontByFileName(partner, folders, [&](const std::string& path) {
      const auto partnerHeader = ReadHeader(path);
      return partnerHeader && isJisX0201(*partnerHeader);
    });
    if (found) return found;
  }
  for (const FontOnPath& font : FontsOnPath(folders)) {
    if (font.shadowed) continue;
    const auto partnerHeader = ReadHeader(font.path);
    if (partnerHeader && isJisX0201(*partnerHeader) && partnerHeader->ascent == header->ascent &&
        partnerHeader->descent == header->descent) {
      return font.path;
    }
  }
  return std::nullopt;
}

std::vector<ListedFont> ListFontsOnPath(const std::vector<std::string>& folders) {
  std::vector<ListedFont> listed;
  for (const FontOnPath& font : FontsOnPath(folders)) {
    std::string problem;
    std::string outlineProblem;
    auto outline = ReadOutlineInfo(font.path, outlineProblem);
    if (outline) {
      listed.push_back({font, std::nullopt, std::move(outline), std::string()});
      continue;
    }
    auto header = ReadHeader(font.path, &problem);
    if (!header && !outlineProblem.empty()) problem = outlineProblem;
    listed.push_back({font, header, std::nullopt, header ? std::string() : problem});
  }
  return listed;
}

DefaultFontChoice ChooseDefaultFont(const SearchEnvironment& environment, const std::vector<std::string>& folders) {
  // As the Windows program's list shows the font folder: its first entry that is a font.
  for (const std::string& file : ListFontFolder()) {
    const std::string path = JoinPath("font", file);
    if (ReadHeader(path)) return {path, {}};
  }
  // Looked up by the caller exactly as -f looks up a name: a face of a collection, a name on
  // the path, an installed family.
  if (environment.defaultFont && !environment.defaultFont->empty()) return {std::nullopt, environment.defaultFont};
  // Its exact file names first: the system's folder holds hundreds of fonts, each a look-up
  // when listed.
  if (auto path = FindFontByFileName("jiskan16", folders, [](const std::string& file) { return ReadHeader(file).has_value(); })) {
    return {path, {}};
  }
  const std::vector<FontOnPath> fonts = FontsOnPath(folders);
  const std::string jiskan16 = FoldCase("jiskan16", kPlatformNameCase);
  for (const FontOnPath& font : fonts) {
    if (FoldCase(font.name, kPlatformNameCase) == jiskan16 && ReadHeader(font.path)) return {font.path, {}};
  }
  // A font whose name an earlier font that can be read has too is passed over: -f finds that one.
  std::vector<std::string> read;
  for (const FontOnPath& font : fonts) {
    const std::string key = FoldCase(font.name, kPlatformNameCase);
    if (std::find(read.begin(), read.end(), key) != read.end()) continue;
    const auto header = ReadHeader(font.path);
    if (!header) continue;
    read.push_back(key);
    const auto charset = CharsetOfFont(header->charsetRegistry, header->charsetEncoding);
    if (charset && CharsetHasKana(*charset)) return {font.path, {}};
  }
  return {};
}

}  // namespace tilemo
