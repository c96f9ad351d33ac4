// tilemo.exe: wmain (linked with -municode) receives the command line in UTF-16, so Japanese
// arguments arrive whole whatever the system's ANSI code page.
#include <string>
#include <vector>

#include "text_encoding.h"
#include "tilemo_tool.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(tilemo::cli::WideToUtf8(argv[i]));
  return tilemo::cli::RunTilemo(args);
}
