// The two cells a run draws with, checked in one place.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "terminal.h"

namespace tilemo::cli {

/// The cells in the form the engine draws with.
struct Cells {
  std::string foreground;  ///< the cell of an inked pixel (with --shades, the last shade)
  std::string background;  ///< the cell of a blank pixel (with --shades, the first shade)
  std::vector<std::string> shades;  ///< --shades, blank first; empty without it
};

/// Fills `cells` from --fg and --bg (or the defaults ■ and □), or from --shades. Returns the problem that makes
/// the command line wrong (a host string), or the empty text. An empty cell is such a problem,
/// told in the Windows program's words, with an English gloss unless `japanese`.
std::string ChooseCells(const Options& options, StreamEncoding encoding, bool japanese, Cells& cells);

}  // namespace tilemo::cli
