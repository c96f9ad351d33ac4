// The two cells a run draws with, checked in one place.
#pragma once

#include <string>

#include "command_line.h"
#include "terminal.h"

namespace tilemo::cli {

/// The cells in the form the engine draws with.
struct Cells {
  std::string foreground;  ///< the cell of an inked pixel
  std::string background;  ///< the cell of a blank pixel
};

/// Fills `cells` from --fg and --bg (or the defaults ■ and □). Returns the problem that makes
/// the command line wrong, or the empty text. An empty cell is no problem here: the conversion
/// reports it with its status message.
std::string ChooseCells(const Options& options, StreamEncoding encoding, Cells& cells);

}  // namespace tilemo::cli
