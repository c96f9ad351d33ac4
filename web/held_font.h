// A font the page keeps in memory: set-up's fonts as fetched, and the user's own files.
#pragma once

#include <string>

namespace tilemo::web {

/// A font's bytes, kept for every request that names it.
struct HeldFont {
  std::string name;     ///< as the page lists it (UTF-8); errors name the font by it
  std::string bytes;    ///< the file as it came
  std::string problem;  ///< why the page cannot draw from it (a status line); empty when it can
};

/// Keeps a font, having looked at its header: a file that is no BDF or PCF font, plain or
/// gzip-compressed, gets the problem that names what is wrong with it.
HeldFont HoldFont(std::string name, std::string bytes);

}  // namespace tilemo::web
