// What FreeType itself makes of an outline font's text, for the command-line tests to compare
// with (tests/support/freetype_reference.h: FreeType's own calls, drawn the simplest way):
//   cli_freetype_art [--grey] PATH FACE SIZE TEXT CELL CELL...
// The cells go blank first; without --grey, two: blank and ink. Rows end in LF; characters
// without a glyph are left out.
#include <iostream>
#include <string>
#include <vector>

#include "freetype_reference.h"
#include "text/utf8.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool grey = !args.empty() && args[0] == "--grey";
  if (grey) args.erase(args.begin());
  if (args.size() < 6) {
    std::cerr << "usage: cli_freetype_art [--grey] PATH FACE SIZE TEXT CELL CELL...\n";
    return 2;
  }
  std::u32string characters;
  for (std::size_t at = 0; at < args[3].size();) characters += tilemo::NextUtf8(args[3], at);
  const tilemo::testing::ReferenceFont font =
      tilemo::testing::RenderWithFreeType(args[0], std::stol(args[1]), std::stoi(args[2]), grey, characters);
  std::vector<const tilemo::testing::ReferenceGlyph*> glyphs;
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    if (font.has[i]) glyphs.push_back(&font.glyphs[i]);
  }
  std::cout << tilemo::testing::DrawReference(glyphs, font.ascent, font.descent,
                                              std::vector<std::string>(args.begin() + 4, args.end()));
  return 0;
}
