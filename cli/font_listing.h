// How tilemo words what the font catalogue says: the lines of --list-fonts, and why a run has
// no fonts.
#pragma once

#include <string>
#include <vector>

#include "catalog/font_choice.h"
#include "catalog/font_search.h"
#include "catalog/installed_face.h"

namespace tilemo::cli {

/// Where a user with no font at all gets some, said after "no font found": on Debian the
/// package of the X11 fonts, whose jiskan16 is the default; the Windows download carries its own.
#ifdef _WIN32
inline constexpr const char* kWhereFontsComeFrom = "";
#else
inline constexpr const char* kWhereFontsComeFrom = "; the package xfonts-base brings Japanese bitmap fonts";
#endif

/// The folders as messages list them: "font, /usr/share/fonts/X11/misc".
std::string FolderList(const std::vector<std::string>& folders);

/// A format as --list-fonts names it: "BDF", "PCF", "BDF.gz", "PCF.gz".
std::string FormatName(const FontHeader& header);

/// Why a run has no fonts (a fault of ChooseFonts), in engine path form, names quoted where
/// they hold control characters: a name found neither on the font path nor among the installed
/// families says both, a bad face number says so, and each names the folders searched.
std::string FontChoiceFaultText(const ChosenFonts& chosen);

/// One line per font: name, format, pixel size (an outline font's "scalable", or for a face of
/// bitmap strikes alone their sizes, "9 px, 12 px"), character set, glyph count and folder,
/// separated by tabs, then "unread" for a character set -f does not draw from, and "shadowed"
/// after a name that an earlier file has too. A file that is no font has "-" for what its
/// header would tell and "broken: " with the reason after its folder.
std::string FontListingText(const std::vector<ListedFont>& fonts, const std::string& lineEnd);

/// The installed outline faces, one line a face, in FontListingText's fields: the name that
/// chooses the face (family and style, "DejaVu Sans Bold"), format, "scalable", ISO10646-1,
/// glyph count and the font file's folder; then the file's name, with ":N" for face N of a
/// collection.
std::string InstalledFontListingText(const std::vector<InstalledFace>& faces, const std::string& lineEnd);

}  // namespace tilemo::cli
