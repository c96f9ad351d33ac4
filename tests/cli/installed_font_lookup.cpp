// Prints the installed face a family name finds, for the tests of the Windows build's installed
// fonts under Wine, where tilemo.exe does not yet draw from them: path, face index, family,
// format and glyph count, tab-separated; status 1 when no face bears the name.
#include <cstdio>
#include <string>

#include "catalog/installed_fonts.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "text/utf8_wide.h"
#endif

namespace {

int Lookup(const std::string& name) {
  const auto font = tilemo::FindInstalledFont(name, 0);
  if (!font) return 1;
  const std::string line = font->path + "\t" + std::to_string(font->faceIndex) + "\t" + tilemo::FamilyOf(*font) +
                           "\t" + font->info.format + "\t" + std::to_string(font->info.glyphs) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  return 0;
}

}  // namespace

#ifdef _WIN32
// wmain: the name in UTF-16, whatever the code page (-municode).
int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  _setmode(_fileno(stdout), _O_BINARY);  // UTF-8 bytes and LF as they are
  return Lookup(tilemo::WideToUtf8(argv[1]));
}
#else
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return Lookup(argv[1]);
}
#endif
