// tilemo on Linux: arguments are bytes, UTF-8 by default.
#include <string>
#include <vector>

#include "tilemo_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tilemo::cli::RunTilemo(args);
}
