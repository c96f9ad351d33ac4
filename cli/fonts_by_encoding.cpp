#include "fonts_by_encoding.h"

#include <optional>

#include "installed_fonts.h"
#include "quoting.h"
#include "text/font_charset.h"

namespace tilemo::cli {

namespace {

std::string Searched(const std::vector<std::string>& folders) { return "searched " + FolderList(folders); }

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

// FILE:N as a file and a face: N decimal, FILE with an outline extension and found as a file;
// none otherwise, so that a path with a colon in it is a path.
std::optional<std::pair<std::string, long>> FaceOfCollection(const std::string& name,
                                                             const std::vector<std::string>& folders) {
  const std::string::size_type colon = name.rfind(':');
  if (colon == std::string::npos || colon + 1 == name.size() || name.size() - colon > 6) return std::nullopt;
  long index = 0;
  for (std::size_t at = colon + 1; at < name.size(); ++at) {
    if (name[at] < '0' || name[at] > '9') return std::nullopt;
    index = index * 10 + (name[at] - '0');
  }
  const std::string file = name.substr(0, colon);
  if (index > kMostFaceIndex || !HasOutlineExtension(file)) return std::nullopt;
  const auto path = FindFont(file, folders);
  if (!path || !IsFile(*path)) return std::nullopt;
  return std::make_pair(*path, index);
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
    } else {
      chosen.problem = choice.problem;
    }
    return chosen;
  }
  for (const std::string& name : names) {
    if (const auto face = FaceOfCollection(name, folders)) {
      chosen.paths.push_back(face->first);
      chosen.faces.push_back(face->second);
      continue;
    }
    if (const auto path = FindFont(name, folders)) {
      chosen.paths.push_back(*path);
      chosen.faces.push_back(0);
      continue;
    }
    // A family name of the system's outline fonts, only once the path has no font of that name.
    if (const auto installed = FindInstalledFont(name)) {
      chosen.paths.push_back(installed->path);
      chosen.faces.push_back(installed->faceIndex);
      continue;
    }
    return {{}, {}, "no font " + name + " on the font path; " + Searched(folders)};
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

std::string InstalledFontListingText(const std::vector<InstalledFont>& fonts, const std::string& lineEnd) {
  std::string text;
  for (const InstalledFont& font : fonts) {
    // A family name comes from the font's own name table and may hold any character.
    text += QuoteControls(font.family) + "\t" + font.format + "\tscalable\tISO10646-1\t" +
            std::to_string(font.glyphs) + " glyphs\t" + QuoteControls(FolderOf(font.path)) + lineEnd;
  }
  return text;
}

}  // namespace tilemo::cli
