/*
 * Turns the arguments of a run into Options, or into one sentence that says what is wrong with
 * them. The table kOptions drives both the parsing and the option list of the help.
 * ParseCommandLine walks the arguments once, finds each option's table row and hands it to
 * ApplySwitch or, with its value, to Apply. Rules about options that exclude each other are tested
 * after the walk, so their order on the command line does not matter. An empty string means
 * success, and a problem ends the parsing at once.
 */
#include "command_line.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "quoting.h"
#include "writers/colors.h"

namespace tilemo::cli {

namespace {

// A new option needs an id here, a row in kOptions and a case in Apply or ApplySwitch. Without the
// case it is accepted and silently ignored, since both functions pass over ids they do not handle.
enum class OptionId {
  kFont, kForeground, kBackground, kShades, kSize, kSjis, kWiden, kWrap, kWidth, kAmbiguousWide, kTrim, kPack,
  kVertical, kFormat, kInkColor, kBlankColor, kAlign, kSpacing, kScale, kListFonts, kHelp, kVersion
};

// One option: its names, the name of its value (none for a switch) and its help lines.
struct OptionSpec {
  OptionId id;
  const char* shortName;  // "" when there is none
  const char* longName;
  // This also decides how the option is read: an empty text sends it to ApplySwitch, and anything
  // else makes ParseCommandLine fetch a value and call Apply.
  const char* valueName;  // "" for a switch
  const char* help;       // lines after the first are indented under it
};

// The help lists the options in this order. A hex escape takes in every hex digit that follows it,
// which is why the strings with a multiplication sign are broken before a 2 or a 4: unbroken, \x97
// and the digit would be read as one escape.
constexpr OptionSpec kOptions[] = {
    {OptionId::kFont, "-f", "--font", "FONT",
     "a font file (BDF, PCF, .pcf.gz, .bdf.gz, .ttf, .otf, .ttc, .otc;\n"
     "FILE:N for face N of a collection), a font's name on the font path\n"
     "(such as jiskan16 or k14; --list-fonts shows them), or an installed\n"
     "outline font's family name, with a style if wanted ('DejaVu Sans\n"
     "Bold', 'DejaVu Sans:style=Bold'); give -f again to draw each\n"
     "character from the first font that has it (default: see Fonts below)"},
    {OptionId::kForeground, "", "--fg", "CELL",
     "the cell of an inked pixel (default \xe2\x96\xa0): any text without a line\n"
     "break, such as \xe2\xac\x9b, \xf0\x9f\x9f\xa5 or \xe2\x96\x88 (with --sjis, code page 932 text)"},
    {OptionId::kBackground, "", "--bg", "CELL", "the cell of a blank pixel (default \xe2\x96\xa1), likewise"},
    {OptionId::kShades, "", "--shades", "CELLS",
     "grey art: outline glyphs drawn by coverage in these cells, blank\n"
     "first and ink last, each one character with any marks after it\n"
     "(such as ' \xe2\x96\x91\xe2\x96\x92\xe2\x96\x93\xe2\x96\x88'); at least two; instead of --fg and --bg"},
    {OptionId::kSize, "", "--size", "PX", "the pixel size of outline fonts, 1 to 1000 (default 16)"},
    {OptionId::kSjis, "", "--sjis", "",
     "read and write code page 932 (Shift-JIS) bytes, the art with CR LF\n"
     "exactly as the Windows program copies it (default: UTF-8)"},
    {OptionId::kWiden, "-w", "--widen", "", "turn half-width letters, digits, signs and katakana into full-width"},
    {OptionId::kWrap, "", "--wrap", "N", "draw a line in blocks of at most N characters"},
    {OptionId::kWidth, "", "--width", "COLUMNS",
     "draw a line in blocks that each fit in COLUMNS terminal columns\n"
     "(default: the terminal's width when standard output is one, without\n"
     "--sjis; 0: never break)"},
    {OptionId::kAmbiguousWide, "", "--ambiguous-wide", "",
     "count East Asian Ambiguous characters (\xe2\x96\xa0 \xe2\x96\xa1 \xe2\x97\x8b ...) as two columns\n"
     "in --width and the terminal's width, for a terminal set to draw\n"
     "them wide (default: one column)"},
    {OptionId::kTrim, "", "--trim", "",
     "leave out each block's blank rows above and below and blank columns\n"
     "left and right; a block without ink draws no lines"},
    {OptionId::kPack, "", "--pack", "KIND",
     "draw the pixels packed into characters of a KIND: half (two rows a\n"
     "character: \xe2\x96\x80 \xe2\x96\x84 \xe2\x96\x88), quad (2\xc3\x97" "2: \xe2\x96\x98 \xe2\x96\x9a \xe2\x96\x99 ...) or braille (2\xc3\x97" "4:\n"
     "\xe2\xa0\x81 \xe2\xa3\xbf ...); --width counts these characters; instead of --fg,\n"
     "--bg and --shades"},
    {OptionId::kVertical, "", "--vertical", "",
     "write top to bottom: each character below the one before, centred,\n"
     "brackets, dashes and \xe3\x83\xbc turned and \xe3\x80\x81\xe3\x80\x82 set upper right unless the font\n"
     "has vertical forms; with --wrap N, columns of N characters from right\n"
     "to left; --width does not apply"},
    {OptionId::kFormat, "", "--format", "FORMAT",
     "write the art as text (the default), ansi (the cells in colour, for a\n"
     "terminal), html (a web page), svg (a vector picture) or png (a picture,\n"
     "into a file or a pipe); svg and png draw pixels: no --fg, --bg, --pack"},
    {OptionId::kInkColor, "", "--ink-color", "COLOR[,COLOR...]",
     "the ink's colour (not with --format text): #rgb, #rrggbb or a CSS\n"
     "colour name; several: each character the next in turn; rainbow: hues\n"
     "around the colour wheel (default: black, in ansi the terminal's own)"},
    {OptionId::kBlankColor, "", "--blank-color", "COLOR",
     "the blank's colour, or none (the default: transparent, in ansi the\n"
     "terminal's own); not with --format text"},
    {OptionId::kAlign, "", "--align", "SIDE",
     "left (the default), center or right: each block within --width, else\n"
     "the terminal's width, else the widest block"},
    {OptionId::kSpacing, "", "--spacing", "PX",
     "pixels added between two characters (-100 to 100); below 0 they\n"
     "overlap, ink over blank"},
    {OptionId::kScale, "", "--scale", "N",
     "draw each pixel N\xc3\x97N (1 to 64): N\xc3\x97N cells, or picture pixels;\n"
     "bitmap fonts drawn big"},
    {OptionId::kListFonts, "", "--list-fonts", "",
     "list the fonts on the font path: name, format, pixel size, character\n"
     "set, glyphs, folder (\"unread\": a character set not drawn from;\n"
     "\"shadowed\": an earlier folder has that name); then the installed\n"
     "outline fonts, one face a line by family and style, with its file"},
    {OptionId::kHelp, "-h", "--help", "", "show this help"},
    {OptionId::kVersion, "", "--version", "", "show the version"},
};

// The most pixels --spacing moves characters apart or together, and the largest --scale.
constexpr std::size_t kMostSpacing = 100;
// Like the limits for spacing, size and counts, this one is also written out by hand in the
// messages of Apply, so a change has to be made there and in the help as well.
constexpr std::size_t kMostScale = 64;

// The largest --wrap and --width accepted: far beyond any line, and safe from overflow.
constexpr std::size_t kMaxCount = 1000000000;

// The pixel sizes --size accepts, as the engine draws outline fonts.
constexpr std::size_t kLeastSize = 1;
constexpr std::size_t kMostSize = 1000;

// Reads an unsigned decimal number of at most ten characters, leading zeros included: 0000000005
// gives 5, but one more zero in front is refused. Signs, spaces and the empty text are refused
// too. On failure count keeps its old value, so callers must test the result.
bool ParseCount(const std::string& value, std::size_t& count) {
  if (value.empty() || value.size() > 10) return false;
  std::size_t number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  // Ten digits reach up to 9999999999, so the length test alone does not keep the limit.
  if (number > kMaxCount) return false;
  count = number;
  return true;
}

// The option an argument names, with the value written after '=' if any.
const OptionSpec* FindOption(const std::string& arg, std::string& name, std::optional<std::string>& value) {
  // The name is set even when no option matches, because the caller quotes it: --foo=3 is reported
  // as --foo.
  name = arg;
  // Only the first = splits, so --font=Sans:style=Bold gives the value Sans:style=Bold. With --fg=
  // the value is present but empty, which the caller tells apart from no value.
  const std::string::size_type equals = arg.find('=');
  if (equals != std::string::npos) {
    name = arg.substr(0, equals);
    value = arg.substr(equals + 1);
  }
  for (const OptionSpec& spec : kOptions) {
    // An empty short name cannot match here: the caller passes only arguments of two or more
    // characters that start with a dash, so name holds at least that dash.
    if (name == spec.longName || name == spec.shortName) return &spec;
  }
  return nullptr;
}

// Sets `chosen` to the value that `value` names among the choices; false when it names none.
template <class Value>
bool Choose(const std::string& value, std::initializer_list<std::pair<const char*, Value>> choices, Value& chosen) {
  // Names must match exactly, case included. When none does, chosen keeps its old value.
  for (const auto& [name, choice] : choices) {
    if (value == name) {
      chosen = choice;
      return true;
    }
  }
  return false;
}

// Checks one value and stores it, returning the problem or the empty text. A repeated option
// overwrites the earlier value, except that each -f adds a font to the list in the order given.
std::string Apply(const OptionSpec& spec, const std::string& name, const std::string& value,
                  Options& options) {
  switch (spec.id) {
    case OptionId::kFont:
      if (value.empty()) return "option " + name + " needs a font";
      options.fonts.push_back(value);
      break;
    case OptionId::kForeground:
      options.foreground = value;
      break;
    case OptionId::kBackground:
      options.background = value;
      break;
    case OptionId::kShades:
      options.shades = value;
      break;
    case OptionId::kSize: {
      std::size_t size = 0;
      if (!ParseCount(value, size) || size < kLeastSize || size > kMostSize) {
        return "--size needs a pixel size from 1 to 1000, not " + Quoted(value);
      }
      options.size = static_cast<int>(size);
      break;
    }
    case OptionId::kWrap:
      // Zero parses as a count, so it has to be refused separately, unlike for --width, where 0
      // means never break.
      if (!ParseCount(value, options.wrap) || options.wrap == 0) {
        return "--wrap needs a number of characters from 1 to 1000000000, not " + Quoted(value);
      }
      break;
    case OptionId::kPack:
      if (!Choose(value, {{"half", Packing::kHalf}, {"quad", Packing::kQuad}, {"braille", Packing::kBraille}},
                  options.shape.packing)) {
        return "--pack needs half, quad or braille, not " + Quoted(value);
      }
      break;
    case OptionId::kFormat:
      if (!Choose(value,
                  {{"text", ArtFormat::kText}, {"ansi", ArtFormat::kAnsi}, {"html", ArtFormat::kHtml},
                   {"svg", ArtFormat::kSvg}, {"png", ArtFormat::kPng}},
                  options.format)) {
        return "--format needs text, ansi, html, svg or png, not " + Quoted(value);
      }
      break;
    case OptionId::kInkColor: {
      // Set even for the value none, so the check against --format text after the walk catches any
      // use of a colour option.
      options.colorGiven = true;
      // A repeated --ink-color replaces the earlier one whole: the list is emptied and rainbow is
      // set afresh, so the two are never in force together.
      options.inkColors.clear();
      options.rainbow = value == "rainbow";
      if (options.rainbow) break;
      // A list of colours, each character the next in turn; "none" is the default ink.
      for (std::size_t start = 0; start <= value.size();) {
        // The loop runs while start <= size, so an empty value or the end of a trailing comma
        // still yields an empty piece to check. For red,none,#00f (13 characters) the pieces start
        // at 0, 4 and 9; two colours are stored, none adds nothing, and start becomes 14, which
        // ends the loop.
        std::size_t end = value.find(',', start);
        if (end == std::string::npos) end = value.size();
        const std::string color = value.substr(start, end - start);
        const std::optional<Rgb> parsed = ParseColor(color);
        if (!parsed && color != "none") {
          return "--ink-color needs colours (#rgb, #rrggbb, a CSS colour name or none) or rainbow, not " + Quoted(color);
        }
        if (parsed) options.inkColors.push_back(*parsed);
        start = end + 1;
      }
      break;
    }
    case OptionId::kBlankColor:
      options.colorGiven = true;
      options.blankColor = ParseColor(value);
      if (!options.blankColor && value != "none") {
        return "--blank-color needs a colour (#rgb, #rrggbb, a CSS colour name) or none, not " + Quoted(value);
      }
      break;
    case OptionId::kAlign:
      if (!Choose(value, {{"left", Align::kLeft}, {"center", Align::kCenter}, {"right", Align::kRight}},
                  options.align)) {
        return "--align needs left, center or right, not " + Quoted(value);
      }
      break;
    case OptionId::kSpacing: {
      // The sign is taken off first because ParseCount reads digits only: -20 is read as 20 and
      // then negated. A lone dash leaves an empty text and --5 leaves -5, and both are refused.
      const bool negative = !value.empty() && value[0] == '-';
      std::size_t pixels = 0;
      if (!ParseCount(negative ? value.substr(1) : value, pixels) || pixels > kMostSpacing) {
        return "--spacing needs a number of pixels from -100 to 100, not " + Quoted(value);
      }
      options.spacing = negative ? -static_cast<int>(pixels) : static_cast<int>(pixels);
      break;
    }
    case OptionId::kScale:
      if (!ParseCount(value, options.scale) || options.scale < 1 || options.scale > kMostScale) {
        return "--scale needs a number from 1 to 64, not " + Quoted(value);
      }
      break;
    case OptionId::kWidth: {
      std::size_t columns = 0;
      if (!ParseCount(value, columns)) {
        return "--width needs a number of columns from 0 to 1000000000, not " + Quoted(value);
      }
      options.width = columns;
      break;
    }
    default:
      break;
  }
  return std::string();
}

// Sets what a switch (an option without a value) asks for; false for --help and --version,
// which end the parsing.
bool ApplySwitch(const OptionSpec& spec, Options& options, bool& listFonts) {
  switch (spec.id) {
    case OptionId::kHelp:
      options.action = Action::kHelp;
      // False makes ParseCommandLine return success at once: arguments after --help are not read
      // and the checks on combinations are skipped, while a mistake in an earlier argument is
      // still reported.
      return false;
    case OptionId::kVersion:
      options.action = Action::kVersion;
      return false;
    case OptionId::kListFonts:
      // Only noted here, since a text may still follow. The action is set after the walk, once it
      // is known that there is none, so a later --help still wins.
      listFonts = true;
      break;
    case OptionId::kSjis:
      options.sjis = true;
      break;
    case OptionId::kWiden:
      options.widen = true;
      break;
    case OptionId::kAmbiguousWide:
      options.ambiguousWide = true;
      break;
    case OptionId::kTrim:
      options.shape.trim = true;
      break;
    case OptionId::kVertical:
      options.shape.vertical = true;
      break;
    default:
      break;
  }
  return true;
}

const OptionSpec* FindShortOption(char letter) {
  for (const OptionSpec& spec : kOptions) {
    // The tests stop at the first that fails, so nothing past the end of an empty short name is
    // read.
    if (spec.shortName[0] == '-' && spec.shortName[1] == letter && spec.shortName[2] == '\0') return &spec;
  }
  return nullptr;
}

}  // namespace

// The first element is already read as an argument, so args must not begin with the program's
// name. Options is filled during the walk, so after a problem it still holds what the earlier
// arguments set.
std::string ParseCommandLine(const std::vector<std::string>& args, Options& options) {
  bool listFonts = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The empty argument and a lone dash count as texts, and the length test makes sure that
    // arg[1] exists below. Options and texts may be mixed freely until --, after which even --help
    // is a text.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      options.texts.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name;
    std::optional<std::string> value;
    // The whole word is tried first, so -f=k14 gives the value k14, where the reading by letters
    // below would give =k14.
    const OptionSpec* spec = FindOption(arg, name, value);
    // The letters are read from arg itself and the value FindOption split off is not used, so
    // -fSans:style=Bold keeps its = and asks for the font Sans:style=Bold.
    if (spec == nullptr && arg[1] != '-') {
      // Short options written together, as getopt reads them: switches one after another
      // (-wh), and an option that takes a value takes the rest of the word (-fk14) or the
      // next argument.
      for (std::size_t at = 1; at < arg.size(); ++at) {
        const OptionSpec* letter = FindShortOption(arg[at]);
        if (letter == nullptr) return "unknown option " + Quoted("-" + std::string(1, arg[at]));
        // In -wfk14, w is switched on and the loop goes on to f, which takes k14 as its value and
        // ends the word.
        if (*letter->valueName == '\0') {
          if (!ApplySwitch(*letter, options, listFonts)) return std::string();
          continue;
        }
        std::string letterValue = arg.substr(at + 1);
        if (letterValue.empty()) {
          if (i + 1 >= args.size()) return std::string("option ") + letter->shortName + " needs a value";
          letterValue = args[++i];
        }
        const std::string problem = Apply(*letter, letter->shortName, letterValue, options);
        if (!problem.empty()) return problem;
        break;
      }
      continue;
    }
    if (spec == nullptr) return "unknown option " + Quoted(name);
    if (*spec->valueName == '\0') {
      if (value) return "option " + name + " takes no value";
      if (!ApplySwitch(*spec, options, listFonts)) return std::string();
      continue;
    }
    // Tests for a missing value, not an empty one: --fg= passes an empty cell on, which
    // ChooseCells refuses later, while --fg alone takes the next argument.
    if (!value) {
      if (i + 1 >= args.size()) return "option " + name + " needs a value";
      // The next argument is taken whatever it looks like, which is what lets --spacing -5 work;
      // it also means that --fg --trim makes --trim the cell. Moving i keeps it from being read
      // again.
      value = args[++i];
    }
    const std::string problem = Apply(*spec, name, *value, options);
    if (!problem.empty()) return problem;
  }
  // All arguments have been read by now, and the first clash found is the one reported. This
  // counts the -f options, so naming the same font twice is refused too.
  if (options.sjis && options.fonts.size() > 1) return "--sjis draws from one font; -f was given more than once";
  // Shades and packed art are written in characters of their own, which code page 932 lacks.
  if (options.sjis && options.shades) {
    return "--shades draws in UTF-8 shades, and --sjis writes code page 932 in two cells; they cannot go together";
  }
  if (options.shades && (options.foreground || options.background)) {
    return "--shades gives every cell; --fg and --bg cannot go with it";
  }
  if (options.sjis && options.shape.packing != Packing::kNone) {
    return "--pack draws block elements and braille, which code page 932 does not have; --sjis cannot go with it";
  }
  if (options.shape.packing != Packing::kNone && (options.foreground || options.background || options.shades)) {
    return "--pack draws in its own characters; --fg, --bg and --shades cannot go with it";
  }
  const bool picture = options.format == ArtFormat::kSvg || options.format == ArtFormat::kPng;
  if (picture && (options.foreground || options.background || options.shape.packing != Packing::kNone)) {
    return std::string("--format ") + (options.format == ArtFormat::kSvg ? "svg" : "png") +
           " draws pixels; --fg, --bg and --pack cannot go with it";
  }
  if (options.colorGiven && options.format == ArtFormat::kText) {
    return "--ink-color and --blank-color colour the art; --format text has none (use ansi, html, svg or png)";
  }
  // Values are compared, not whether an option was written, so --align left or --scale 1 passes
  // with --sjis. The colour options need no test here: with --format text the check above has
  // refused them, and any other format is refused by this one.
  if (options.sjis && (options.format != ArtFormat::kText || options.align != Align::kLeft || options.spacing != 0 ||
                       options.scale != 1)) {
    return "--sjis writes the Windows program's art; --format, --align, --spacing and --scale cannot go with it";
  }
  // The block elements are East Asian Ambiguous: such a terminal draws them two columns wide,
  // and half a block would no longer meet the next. Braille patterns are one column anywhere.
  if (options.ambiguousWide && (options.shape.packing == Packing::kHalf || options.shape.packing == Packing::kQuad)) {
    return "--pack half and quad draw block elements, which a terminal for --ambiguous-wide draws two "
           "columns wide; use --pack braille";
  }
  if (listFonts) {
    // An empty argument counts as a text here too. Other options are let through as long as they
    // passed the checks above.
    if (!options.texts.empty()) return "--list-fonts takes no text";
    options.action = Action::kListFonts;
  }
  return std::string();
}

// Written by hand, unlike the option list in HelpText, so a new option or a new clash between
// options has to be worked in here separately.
std::string UsageText() {
  return "usage: tilemo [-f FONT]... [--fg CELL] [--bg CELL] [--size PX] [-w] [--wrap N] [--width COLUMNS]\n"
         "              [--ambiguous-wide] [--trim] [--vertical] [TEXT ...]\n"
         "       tilemo [-f FONT]... --shades CELLS [--size PX] [-w] [--wrap N] [--width COLUMNS]\n"
         "              [--ambiguous-wide] [--trim] [--vertical] [TEXT ...]\n"
         "       tilemo [-f FONT]... --pack half|quad|braille [--size PX] [-w] [--wrap N]\n"
         "              [--width COLUMNS] [--ambiguous-wide] [--trim] [--vertical] [TEXT ...]\n"
         "       tilemo [-f FONT]... --format text|ansi|html|svg|png [--ink-color COLOR[,COLOR...]]\n"
         "              [--blank-color COLOR] [--align SIDE] [--spacing PX] [--scale N] [...] [TEXT ...]\n"
         "       tilemo --sjis [-f FONT] [--fg CELL] [--bg CELL] [--size PX] [-w] [--wrap N]\n"
         "              [--width COLUMNS] [--ambiguous-wide] [--trim] [--vertical] [TEXT ...]\n"
         "       tilemo --list-fonts\n"
         "       tilemo --help | --version\n";
}

std::string HelpText() {
  std::string text = UsageText() +
                     "\n"
                     "Draws each line of text as text art, one pixel per cell, each character from the glyph\n"
                     "its bitmap or outline font gives it, on the font's baseline.\n"
                     "\n"
                     "  TEXT                  one line to draw per argument; without TEXT, each line of\n"
                     "                        standard input as soon as it has come (LF, CR LF or CR ends\n"
                     "                        it, with --sjis LF or CR LF only; an empty line draws\n"
                     "                        nothing); the arts of several lines are separated by an\n"
                     "                        empty line\n";
  constexpr std::size_t kHelpColumn = 24;
  for (const OptionSpec& spec : kOptions) {
    std::string names = "  ";
    // Four spaces, as wide as a short name with its comma and space, keep the long names in line.
    names += *spec.shortName != '\0' ? std::string(spec.shortName) + ", " : "    ";
    names += spec.longName;
    if (*spec.valueName != '\0') names += std::string(" ") + spec.valueName;
    // Pads the names to the help column: those of --widen take 13 characters and get 11 spaces.
    // Names that reach the column or pass it, such as the 25 characters for --blank-color, get one
    // space, so their first help line starts further right than the lines under it.
    names += names.size() < kHelpColumn ? std::string(kHelpColumn - names.size(), ' ') : " ";
    std::string_view help = spec.help;
    for (bool first = true; !help.empty(); first = false) {
      // Each pass takes one line off the front. On the last line find gives npos, substr then
      // takes all that is left, and help becomes empty, which ends the loop. The names are written
      // with the first line, so an option with an empty help text would not be listed at all.
      const std::size_t end = help.find('\n');
      text += (first ? names : std::string(kHelpColumn, ' '));
      text += help.substr(0, end);
      text += '\n';
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  }
  // The #ifdef stands between adjacent string literals, which the compiler joins into one. Only
  // the half for the platform being built is used, so a change to the font search has to be
  // described in both.
  text +=
      "\n"
      "Fonts: BDF, PCF and gzip-compressed PCF or BDF with the character set ISO10646-1, JISX0208,\n"
      "JISC6226, JISX0201, JISX0212, ISO8859-1 or ISO646.1991-IRV; TrueType and OpenType fonts\n"
      "and collections, drawn through FreeType --size pixels tall. A name is looked for in\n"
#ifdef _WIN32
      "./font, the font folder beside tilemo.exe, the folders of TILEMO_FONT_PATH (separated\n"
      "by ;) and %LOCALAPPDATA%\\tilemo\\fonts. Without -f: the first ./font/*.bdf, else\n"
      "TILEMO_FONT, else jiskan16, else the first font on the path that has kana. With --sjis\n"
      "the text must be full-width; a BDF font draws by its glyphs' JIS X 0208 names, any other\n"
      "font (and the default font when ./font has no BDF) by encoding.\n"
#else
      "./font, the folders of TILEMO_FONT_PATH, $XDG_DATA_HOME/tilemo/fonts, each\n"
      "$XDG_DATA_DIRS folder's tilemo/fonts and the system's X11 font folders. Without -f:\n"
      "the first ./font/*.bdf, else TILEMO_FONT, else jiskan16, else the first font on the\n"
      "path that has kana. With --sjis the text must be full-width; a BDF font draws by its\n"
      "glyphs' JIS X 0208 names, any other font (and the default font when ./font has no BDF)\n"
      "by encoding.\n"
#endif
      "\n"
      "Exit status: 0 every line drawn; 1 a line could not be drawn (its message is on standard\n"
      "error; the other lines are drawn); 2 wrong usage; 3 no font found, or a font file cannot be\n"
      "opened or read; 4 out of memory; 5 standard output or input failed.\n";
  return text;
}

}  // namespace tilemo::cli
