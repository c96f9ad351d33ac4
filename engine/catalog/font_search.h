// Where tilemo's default mode looks for fonts: the search path, a font by name, the default
// font, and the listing of every font on the path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fonts/bitmap_font.h"
#include "sources/outline/outline_face_info.h"

namespace tilemo {

/// What the process tells of where fonts live; the search path is made from it.
struct SearchEnvironment {
  std::optional<std::string> fontPath;       ///< TILEMO_FONT_PATH
  std::optional<std::string> defaultFont;    ///< TILEMO_FONT
  std::optional<std::string> dataHome;       ///< XDG_DATA_HOME
  std::optional<std::string> dataDirs;       ///< XDG_DATA_DIRS
  std::optional<std::string> home;           ///< HOME
  std::optional<std::string> localAppData;   ///< LOCALAPPDATA (Windows)
  std::optional<std::string> programFolder;  ///< the folder of tilemo.exe (Windows)
  std::vector<std::string> systemFolders;    ///< the system's bitmap font folders that exist
};

/// The environment of this process (platform part).
SearchEnvironment ProcessSearchEnvironment();

/// The folders TILEMO_FONT_PATH names, in order (separated by ':', on Windows by ';'); an
/// empty entry names no folder.
std::vector<std::string> FontPathEntries(const SearchEnvironment& environment);

/// A name inside a folder, joined by the platform's separator unless the folder ends in one.
std::string JoinPath(const std::string& folder, const std::string& name);

/// The folders searched, in order. POSIX: font, TILEMO_FONT_PATH (colon-separated),
/// $XDG_DATA_HOME/tilemo/fonts, each $XDG_DATA_DIRS entry's tilemo/fonts, the system folders.
/// Windows: font, font beside the program, TILEMO_FONT_PATH (semicolons), %LOCALAPPDATA%\tilemo\fonts.
std::vector<std::string> FontSearchPath(const SearchEnvironment& environment);

/// The font extensions, in the order the files of one name in one folder are taken: the first
/// is the font -f finds, and the listing shows the others after it, shadowed. An extension
/// matches whatever its case (Big.BDF is the font Big). The bitmap formats come first, then
/// the outline ones.
inline constexpr const char* kFontExtensions[] = {".bdf", ".pcf", ".pcf.gz", ".bdf.gz",
                                                  ".ttf", ".otf", ".ttc", ".otc"};

/// True when the file name ends in an outline font's extension (.ttf, .otf, .ttc, .otc), in
/// any case.
bool HasOutlineExtension(const std::string& file);

/// How the names of fonts compare: as written, or with ASCII letters in either case alike
/// (the characters of code page 932 as written: their trail bytes may be letters).
enum class NameCase { kAsWritten, kIgnoringCase };

/// The rule of the platform's file systems: Windows finds k14.bdf by K14.BDF, POSIX does not.
#ifdef _WIN32
inline constexpr NameCase kPlatformNameCase = NameCase::kIgnoringCase;
#else
inline constexpr NameCase kPlatformNameCase = NameCase::kAsWritten;
#endif

/// A font file found on the search path.
struct FontOnPath {
  std::string name;    ///< the file name without its font extension: what -f takes
  std::string folder;  ///< the folder, as on the path
  std::string path;    ///< the file's path
  bool shadowed;       ///< an earlier file of the path has the same name, which -f finds first
};

/// Files with a font extension in each folder, folder by folder; within a folder by name, and
/// the files of one name in the order of kFontExtensions. Folders that cannot be read are
/// passed over.
std::vector<FontOnPath> FontsOnPath(const std::vector<std::string>& folders, NameCase nameCase = kPlatformNameCase);

/// The file of one folder that -f NAME means, by its name in the folder: the first of NAME (when
/// it ends in a font extension) and NAME with each of kFontExtensions added that the folder's
/// files hold, else that isFile says is there (a folder that can be entered but not listed
/// gives no files).
std::optional<std::string> FontFileInFolder(const std::string& name, const std::vector<std::string>& files,
                                            const std::function<bool(const std::string& file)>& isFile,
                                            NameCase nameCase);

/// The file -f NAME means: a path when it has a folder part; else the first folder's file of
/// that name (FontFileInFolder); else the file of that name here; else none.
std::optional<std::string> FindFont(const std::string& name, const std::vector<std::string>& folders,
                                    NameCase nameCase = kPlatformNameCase);

/// The file of a name found by its exact file names alone, without listing a folder: in each
/// folder in turn, NAME with each of kFontExtensions added, the first that is a file and that
/// `usable` takes. A folder of hundreds of fonts costs a few look-ups; an extension in other
/// capitals than kFontExtensions' is not found this way.
std::optional<std::string> FindFontByFileName(const std::string& name, const std::vector<std::string>& folders,
                                              const std::function<bool(const std::string& path)>& usable);

/// The JIS X 0201 font drawn beside a default font of JIS X 0208 or JIS X 0212, which lacks
/// the ASCII letters and digits and the half-width kana: for jiskan16, jiskan24 and k14 the
/// one xfonts-base makes for each (8x16rk, 12x24rk, 7x14-JISX0201.1976-0), else the first
/// JIS X 0201 font on the path as tall as the default and on its baseline (the same ascent and
/// descent); none for a default of another character set, or when the path has no such font.
std::optional<std::string> HalfWidthPartner(const std::string& defaultFont, const std::vector<std::string>& folders);

/// A font on the path with what its header says, or why it cannot be read (the engine's reason).
struct ListedFont {
  FontOnPath file;
  std::optional<FontHeader> header;        ///< a bitmap font's; none for any other file
  std::optional<OutlineFaceInfo> outline;  ///< an outline font's first face; none for any other file
  std::string problem;                     ///< with neither: what is wrong, as -f would say it
};

/// Every font file on the path, in path order, with its header (a bitmap font) or its first
/// face's names and counts (an outline font, told by its content); a file that cannot be read
/// as a font is listed with its problem, since -f finds it all the same. Reads a few KiB of
/// each bitmap font, and an outline font's tables of names and counts.
std::vector<ListedFont> ListFontsOnPath(const std::vector<std::string>& folders);

/// The font used when -f is not given: a path, or a name to look up; neither when there is none.
struct DefaultFontChoice {
  std::optional<std::string> path;   ///< the font's path
  std::optional<std::string> named;  ///< instead of a path: the name TILEMO_FONT gives, looked up as -f's
};

/// The default rule: the first font of ./font as the Windows program lists it; else the name
/// TILEMO_FONT gives (named), for the caller to look up as it looks up -f's; else jiskan16 when
/// the path has it (looked for by its file names first, then among the folders' files); else
/// the first font on the path whose character set holds kana. Files that cannot be read as
/// fonts are passed over, and shadow nothing.
DefaultFontChoice ChooseDefaultFont(const SearchEnvironment& environment, const std::vector<std::string>& folders);

/// The files of a folder, names only, regular files only (platform part); empty when unreadable.
std::vector<std::string> FilesIn(const std::string& folder);

/// True when the path (engine form) names a file, not a folder (nor on POSIX a pipe or a
/// device), whether or not its folder can be listed (platform part).
bool IsFile(const std::string& path);

/// The character that separates a folder from a name in a path.
#ifdef _WIN32
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kFolderSeparator = '/';
#endif

}  // namespace tilemo
