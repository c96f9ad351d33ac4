// The tilemo command: its options carried out over the engine.
#pragma once

#include <string>
#include <vector>

namespace tilemo::cli {

/// The exit statuses of the command.
enum ExitStatus : int {
  kExitDone = 0,           ///< every line was drawn
  kExitStatusMessage = 1,  ///< some line ended with a status message; the others were drawn
  kExitUsage = 2,          ///< wrong usage
  kExitFontFile = 3,       ///< the font file could not be opened or read
  kExitOutOfMemory = 4,    ///< memory ran out
  kExitStream = 5,         ///< standard output or input failed
};

/// Runs the command with its arguments (without the program name, as host strings) and returns
/// the exit status.
int RunTilemo(const std::vector<std::string>& args);

}  // namespace tilemo::cli
