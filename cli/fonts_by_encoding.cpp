#include "fonts_by_encoding.h"

#include "quoting.h"
#include "text/font_charset.h"

namespace tilemo::cli {

namespace {

std::string Searched(const std::vector<std::string>& folders) { return "searched " + FolderList(folders); }

}  // namespace

ChosenFonts ChooseFontsByEncoding(const std::vector<std::string>& names, const SearchEnvironment& environment) {
  const std::vector<std::string> folders = FontSearchPath(environment);
  ChosenFonts chosen;
  if (names.empty()) {
    const DefaultFontChoice choice = ChooseDefaultFont(environment, folders);
    if (choice.path) {
      chosen.paths.push_back(*choice.path);
    } else {
      chosen.problem = choice.problem;
    }
    return chosen;
  }
  for (const std::string& name : names) {
    const auto path = FindFont(name, folders);
    if (!path) {
      return {{}, "no font " + name + " on the font path; " + Searched(folders)};
    }
    chosen.paths.push_back(*path);
  }
  return chosen;
}

std::string FontListingText(const std::vector<ListedFont>& fonts, const std::string& lineEnd) {
  std::string text;
  for (const ListedFont& font : fonts) {
    // Names and folders from the file system may hold any byte but NUL and '/'; quoted, a tab
    // or newline cannot break the line's fields, nor an escape sequence reach the terminal.
    text += QuoteControls(font.file.name) + "\t";
    if (font.header) {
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

}  // namespace tilemo::cli
