// tilemo.exe: wmain (linked with -municode) receives the command line in UTF-16, so arguments
// arrive whole whatever the system's ANSI code page: Japanese text, and paths such as
// C:\Users\José\한글.bdf, which become UTF-8, the form the program keeps them in.
#include <string>
#include <vector>

#include "text/utf8_wide.h"
#include "tilemo_tool.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(tilemo::WideToUtf8(argv[i]));
  return tilemo::cli::RunTilemo(args);
}
