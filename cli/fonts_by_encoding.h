// The fonts of tilemo's default mode: those -f names found on the search path, or the default
// font; and the text of --list-fonts.
#pragma once

#include <string>
#include <vector>

#include "font_search.h"
#include "installed_fonts.h"

namespace tilemo::cli {

/// The fonts a default-mode run draws from, or why there are none.
struct ChosenFonts {
  std::vector<std::string> paths;  ///< in the order -f gave them; empty when problem is set
  std::vector<long> faces;         ///< each path's face in a collection (FILE:N), else 0
  std::string problem;             ///< a name not found, or no default font; names the folders searched
};

/// Each of names (engine path form) found on the search path, in order; with no names, the
/// default font. FILE:N is face N of FILE when FILE (a path, or a name on the search path) is
/// a file with an outline font's extension; a name found nowhere on the path is looked up among
/// the installed outline fonts by family name.
ChosenFonts ChooseFontsByEncoding(const std::vector<std::string>& names, const SearchEnvironment& environment);

/// With no names, the default font chosen and its JIS X 0201 partner after it when the path
/// has one (HalfWidthPartner), so that the default draws ASCII and half-width kana too.
ChosenFonts ChooseDefaultFontsByEncoding(const SearchEnvironment& environment);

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
