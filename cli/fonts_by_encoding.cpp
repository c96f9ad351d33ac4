#include "fonts_by_encoding.h"

#include <optional>
#include <string>
#include <utility>

#include "font_catalog.h"
#include "installed_fonts.h"
#include "quoting.h"
#include "text/font_charset.h"

namespace tilemo::cli {

namespace {

std::string Searched(const std::vector<std::string>& folders) { return "searched " + FolderList(folders); }

// Where a path's file name starts: after its last folder separator.
std::size_t FileNameStart(const std::string& path) {
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("\\/");
#else
  const std::size_t separator = path.find_last_of(kFolderSeparator);
#endif
  return separator == std::string::npos ? 0 : separator + 1;
}

std::string FileOf(const std::string& path) { return path.substr(FileNameStart(path)); }

std::string FolderOf(const std::string& path) {
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("\\/");
#else
  const std::size_t separator = path.find_last_of(kFolderSeparator);
#endif
  return separator == std::string::npos ? std::string(".") : path.substr(0, separator == 0 ? 1 : separator);
}

// The most faces a collection can have: FreeType counts them in 16 bits.
constexpr long kMostFaceIndex = 0xFFFF;

// The file of FILE:N (a path, or a name on the search path, with an outline font's extension),
// and what follows its last colon; none when the name has no such file before a colon.
struct CollectionName {
  std::string path;
  std::string face;  // as written: digits for a face, or anything else
};

std::optional<CollectionName> SplitCollectionName(const std::string& name, const std::vector<std::string>& folders) {
  const std::string::size_type colon = name.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string file = name.substr(0, colon);
  if (!HasOutlineExtension(file)) return std::nullopt;
  const auto path = FindFont(file, folders);
  if (!path || !IsFile(*path)) return std::nullopt;
  return CollectionName{*path, name.substr(colon + 1)};
}

// The face number of FILE:N: decimal digits, at most kMostFaceIndex; none otherwise.
std::optional<long> FaceNumber(const std::string& digits) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  long index = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return index <= kMostFaceIndex ? std::optional<long>(index) : std::nullopt;
}

// Why a name was not found, to be worded by who gave it (-f or TILEMO_FONT).
enum class LookUpFault { kNone, kNotFound, kBadFace };

// One name as -f and TILEMO_FONT look it up: FILE:N, a face of a collection; else a file on the
// search path (or a path); else an installed outline font's family. A file named with a colon
// in it is that file when FILE:N has no face number; a collection's name with anything but a
// face number after its colon is a fault of its own, not a name to look further for.
struct LookedUp {
  std::optional<std::pair<std::string, long>> font;  // the path and the face
  LookUpFault fault = LookUpFault::kNone;
  std::string problem;  // kBadFace: what is wrong with the number
};

LookedUp Found(const std::string& path, long face) { return {std::make_pair(path, face), LookUpFault::kNone, {}}; }

LookedUp LookUpName(const std::string& name, const std::vector<std::string>& folders) {
  const std::optional<CollectionName> collection = SplitCollectionName(name, folders);
  if (collection) {
    if (const auto face = FaceNumber(collection->face)) return Found(collection->path, *face);
  }
  const std::optional<std::string> path = FindFont(name, folders);
  if (path && (!collection || PathExists(*path))) return Found(*path, 0);
  if (collection) {
    return {std::nullopt, LookUpFault::kBadFace,
            QuoteControls(collection->path) + ": no face '" + QuoteControls(collection->face) +
                "'; FILE:N takes a face number from 0 to " + std::to_string(kMostFaceIndex)};
  }
  // A family name of the system's outline fonts, only once the path has no font of that name.
  if (const auto installed = FindInstalledFont(name)) {
    return Found(installed->path, installed->faceIndex);
  }
  return {std::nullopt, LookUpFault::kNotFound, {}};
}

// Where a name that is not found was looked for: both the path and the installed families.
std::string NotFoundAnywhere(const std::vector<std::string>& folders) {
  return "on the font path nor among the installed fonts' families; " + Searched(folders);
}

}  // namespace

ChosenFonts ChooseFontsByEncoding(const std::vector<std::string>& names, const SearchEnvironment& environment) {
  const std::vector<std::string> folders = FontSearchPath(environment);
  ChosenFonts chosen;
  if (names.empty()) {
    const DefaultFontChoice choice = ChooseDefaultFont(environment, folders);
    if (choice.path) {
      chosen.paths.push_back(*choice.path);
      chosen.faces.push_back(0);
    } else if (choice.named) {
      // TILEMO_FONT, looked up exactly as -f looks up a name.
      const LookedUp found = LookUpName(*choice.named, folders);
      if (found.font) {
        chosen.paths.push_back(found.font->first);
        chosen.faces.push_back(found.font->second);
      } else {
        chosen.problem = found.fault == LookUpFault::kBadFace
                             ? "TILEMO_FONT: " + found.problem
                             : "TILEMO_FONT names " + QuoteControls(*choice.named) + ", which is neither " +
                                   NotFoundAnywhere(folders);
      }
    } else {
      chosen.problem = choice.problem;
    }
    return chosen;
  }
  for (const std::string& name : names) {
    const LookedUp found = LookUpName(name, folders);
    if (!found.font) {
      return {{}, {}, found.fault == LookUpFault::kBadFace
                          ? found.problem
                          : "no font " + QuoteControls(name) + " " + NotFoundAnywhere(folders)};
    }
    chosen.paths.push_back(found.font->first);
    chosen.faces.push_back(found.font->second);
  }
  return chosen;
}

ChosenFonts ChooseDefaultFontsByEncoding(const SearchEnvironment& environment) {
  ChosenFonts chosen = ChooseFontsByEncoding({}, environment);
  if (chosen.paths.size() == 1) {
    if (auto partner = HalfWidthPartner(chosen.paths.front(), FontSearchPath(environment))) {
      chosen.paths.push_back(*partner);
      chosen.faces.push_back(0);
    }
  }
  return chosen;
}

std::string FontListingText(const std::vector<ListedFont>& fonts, const std::string& lineEnd) {
  std::string text;
  for (const ListedFont& font : fonts) {
    // Names and folders from the file system may hold any byte but NUL and '/'; quoted, a tab
    // or newline cannot break the line's fields, nor an escape sequence reach the terminal.
    text += QuoteControls(font.file.name) + "\t";
    if (font.outline) {
      // Scalable, drawn at --size, or a face of bitmap strikes alone, drawn at their sizes
      // only; read through the font's Unicode map.
      std::string size = font.outline->scalable ? "scalable" : "";
      for (const int pixels : font.outline->scalable ? std::vector<int>() : font.outline->fixedSizes) {
        size += (size.empty() ? "" : ", ") + std::to_string(pixels) + " px";
      }
      text += font.outline->format + "\t" + (size.empty() ? "?" : size) + "\tUnicode\t" +
              std::to_string(font.outline->glyphs) + " glyphs\t" + QuoteControls(font.file.folder);
    } else if (font.header) {
      const FontHeader& header = *font.header;
      text += FormatName(header) + "\t" +
              (header.pixelSize > 0 ? std::to_string(header.pixelSize) : std::string("?")) + " px\t" +
              CharsetName(header.charsetRegistry, header.charsetEncoding) + "\t" +
              (header.glyphCount > 0 ? std::to_string(header.glyphCount) : std::string("?")) + " glyphs\t" +
              QuoteControls(font.file.folder) +
              // A font of a character set no request reads is listed, marked, as -f refuses it.
              (CharsetOfFont(header.charsetRegistry, header.charsetEncoding) ? "" : "\tunread");
    } else {
      // A file -f finds but cannot draw from: listed, so that what shadows a font is seen.
      text += "-\t-\t-\t-\t" + QuoteControls(font.file.folder) + "\tbroken: " + QuoteControls(font.problem);
    }
    text += (font.file.shadowed ? "\tshadowed" : "") + lineEnd;
  }
  return text;
}

std::string InstalledFontListingText(const std::vector<InstalledFace>& faces, const std::string& lineEnd) {
  std::string text;
  for (const InstalledFace& face : faces) {
    // Names come from the font's own name table and may hold any character. The file's name,
    // with the face's number in a collection, tells apart the faces of one name in two files.
    std::string file = FileOf(face.path);
    if (face.info.faces > 1) file += ":" + std::to_string(face.faceIndex);
    text += QuoteControls(ListingNameOf(face)) + "\t" + face.info.format + "\tscalable\tISO10646-1\t" +
            std::to_string(face.info.glyphs) + " glyphs\t" + QuoteControls(FolderOf(face.path)) + "\t" +
            QuoteControls(file) + lineEnd;
  }
  return text;
}

}  // namespace tilemo::cli
