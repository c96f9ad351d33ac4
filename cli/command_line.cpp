#include "command_line.h"

namespace tilemo::cli {

namespace {

// The longest --wrap accepted; far beyond any line, and safe from overflow.
constexpr std::size_t kMaxWrap = 1000000000;

bool ParseWrap(const std::string& value, std::size_t& wrap) {
  if (value.empty() || value.size() > 10) return false;
  std::size_t number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number == 0 || number > kMaxWrap) return false;
  wrap = number;
  return true;
}

// A CR or LF inside a cell would break the art's rows apart.
bool HoldsLineBreak(const std::string& cell) { return cell.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::string ParseCommandLine(const std::vector<std::string>& args, Options& options) {
  bool listFonts = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      options.texts.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      options.action = Action::kHelp;
      return std::string();
    }
    if (arg == "--version") {
      options.action = Action::kVersion;
      return std::string();
    }
    if (arg == "--list-fonts") {
      listFonts = true;
      continue;
    }
    if (arg == "--sjis") {
      options.sjis = true;
      continue;
    }
    if (arg == "-w" || arg == "--widen") {
      options.widen = true;
      continue;
    }
    // The options with a value take it from the next argument, or after '=' in the long form.
    std::string name = arg;
    std::optional<std::string> value;
    const std::string::size_type equals = arg.find('=');
    if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    if (name != "-f" && name != "--font" && name != "--fg" && name != "--bg" && name != "--wrap") {
      return "unknown option '" + name + "'";
    }
    if (!value) {
      if (i + 1 >= args.size()) return "option " + name + " needs a value";
      value = args[++i];
    }
    if (name == "-f" || name == "--font") {
      if (value->empty()) return "option " + name + " needs a font";
      options.font = *value;
    } else if (name == "--fg" || name == "--bg") {
      if (HoldsLineBreak(*value)) return "the " + name + " cell holds a line break (CR or LF)";
      (name == "--fg" ? options.foreground : options.background) = *value;
    } else if (!ParseWrap(*value, options.wrap)) {
      return "--wrap needs a number of characters from 1 to 1000000000, not '" + *value + "'";
    }
  }
  if (listFonts) {
    if (!options.texts.empty()) return "--list-fonts takes no text";
    options.action = Action::kListFonts;
  }
  return std::string();
}

std::string UsageText() {
  return "usage: tilemo [-f FONT] [--fg CELL] [--bg CELL] [--sjis] [-w] [--wrap N] [TEXT ...]\n"
         "       tilemo --list-fonts\n"
         "       tilemo --help | --version\n";
}

std::string HelpText() {
  return UsageText() +
         "\n"
         "Draws each line of full-width Japanese text as text art, one pixel per cell, from a BDF\n"
         "font whose glyphs are named by their JIS X 0208 codes.\n"
         "\n"
         "  TEXT            one line to draw per argument; without TEXT, the lines of standard\n"
         "                  input; the arts of several lines are separated by an empty line\n"
         "  -f, --font FONT a .bdf file, or the name of one in ./font (default: the first\n"
         "                  ./font/*.bdf in case-insensitive order)\n"
         "  --fg CELL       the cell of an inked pixel (default \xe2\x96\xa0), any length\n"
         "  --bg CELL       the cell of a blank pixel (default \xe2\x96\xa1), any length\n"
         "  --sjis          read and write code page 932 (Shift-JIS) bytes, the art with CR LF\n"
         "                  exactly as the Windows program copies it (default: UTF-8)\n"
         "  -w, --widen     turn half-width letters, digits, signs and katakana into full-width\n"
         "  --wrap N        draw a line of more than N characters in pieces of N\n"
         "  --list-fonts    list the fonts of ./font with their pixel size and glyph count\n"
         "\n"
         "Exit status: 0 every line drawn; 1 a line could not be drawn (its message is on\n"
         "standard error; the other lines are drawn); 2 wrong usage; 3 the font file cannot be\n"
         "opened or read; 4 out of memory.\n";
}

}  // namespace tilemo::cli
