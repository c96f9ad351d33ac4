#include "font_listing.h"

#include "file_error_text.h"
#include "quoting.h"
#include "text/font_charset.h"

namespace tilemo::cli {

namespace {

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
  const std::size_t start = FileNameStart(path);
  return start == 0 ? std::string(".") : path.substr(0, start == 1 ? 1 : start - 1);
}

// Where a name that is not found was looked for: both the path and the installed families.
std::string NotFoundAnywhere(const std::vector<std::string>& folders) {
  return "on the font path nor among the installed fonts' families; searched " + FolderList(folders);
}

}  // namespace

std::string FolderList(const std::vector<std::string>& folders) {
  std::string list;
  for (const std::string& folder : folders) list += (list.empty() ? "" : ", ") + folder;
  return list;
}

std::string FormatName(const FontHeader& header) {
  return std::string(header.format == FontFormat::kPcf ? "PCF" : "BDF") + (header.compressed ? ".gz" : "");
}

std::string FontChoiceFaultText(const ChosenFonts& chosen) {
  switch (chosen.fault) {
    case FontChoiceFault::kNone:
      return std::string();
    case FontChoiceFault::kNotFound:
      return chosen.fromEnvironment
                 ? "TILEMO_FONT names " + QuoteControls(chosen.name) + ", which is neither " +
                       NotFoundAnywhere(chosen.searched)
                 : "no font " + QuoteControls(chosen.name) + " " + NotFoundAnywhere(chosen.searched);
    case FontChoiceFault::kBadFace:
      return std::string(chosen.fromEnvironment ? "TILEMO_FONT: " : "") + QuoteControls(chosen.collection) +
             ": no face '" + QuoteControls(chosen.face) + "'; FILE:N takes a face number from 0 to " +
             std::to_string(kMostFaceIndex);
    case FontChoiceFault::kNoDefault:
      return "no font found; searched " + FolderList(chosen.searched) + kWhereFontsComeFrom;
  }
  return std::string();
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
      // A file -f finds but cannot draw from: listed, so that what shadows a font is seen, with
      // the reason -f gives.
      text += "-\t-\t-\t-\t" + QuoteControls(font.file.folder) + "\tbroken: " +
              QuoteControls(FontFormatReasonForUser(font.problem));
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
