// The options of the tilemo command, their parsing and their help, all from one table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/art_layout.h"
#include "shapes/art_shape.h"
#include "writers/colors.h"

namespace tilemo::cli {

/// What one run of the command does.
enum class Action {
  kConvert,    ///< draw each line of text
  kListFonts,  ///< --list-fonts
  kHelp,       ///< --help
  kVersion,    ///< --version
};

/// The command line, parsed; strings are as the system handed them over (host strings).
struct Options {
  Action action = Action::kConvert;
  std::vector<std::string> fonts;         ///< -f, in order: paths, or names found on the font path
  std::optional<std::string> foreground;  ///< --fg; none for the default ■
  std::optional<std::string> background;  ///< --bg; none for the default □
  bool sjis = false;                      ///< --sjis: code page 932 bytes in and out
  bool widen = false;                     ///< -w: half-width input made full-width first
  std::size_t wrap = 0;                   ///< --wrap: characters per block; 0 for no wrapping
  std::optional<std::size_t> width;       ///< --width: columns per block; 0 turns breaking off
  bool ambiguousWide = false;             ///< --ambiguous-wide: ■ □ and their kind take 2 columns
  std::optional<int> size;                ///< --size: the pixel size of outline fonts; none for 16
  std::optional<std::string> shades;      ///< --shades: the cells of grey art, blank first
  ArtShape shape;                         ///< --trim, --pack and --vertical
  ArtFormat format = ArtFormat::kText;    ///< --format
  std::vector<Rgb> inkColors;             ///< --ink-color; none: the default ink
  bool rainbow = false;                   ///< --ink-color rainbow
  std::optional<Rgb> blankColor;          ///< --blank-color; none: no colour
  bool colorGiven = false;                ///< --ink-color or --blank-color was given
  Align align = Align::kLeft;             ///< --align
  int spacing = 0;                        ///< --spacing: pixels between two characters
  std::size_t scale = 1;                  ///< --scale: each pixel scale × scale
  std::vector<std::string> texts;         ///< one line of text each; none: read standard input
};

/// Fills `options` from the arguments (without the program name). Returns the problem with a
/// wrong command line, or the empty text when it is right. A value is taken from the next
/// argument or after '=' (--font=x, -f=x); a lone "-" and everything after "--" are texts.
std::string ParseCommandLine(const std::vector<std::string>& args, Options& options);

/// The usage lines, shown with every usage error.
std::string UsageText();

/// The text of --help.
std::string HelpText();

}  // namespace tilemo::cli
