#include "cells.h"

#include "host_text.h"
#include "quoting.h"
#include "request/status_messages.h"
#include "text/cp932_chars.h"
#include "text/shade_cells.h"
#include "text/utf8.h"
#include "text_encoding.h"

namespace tilemo::cli {

namespace {

// True when some character of the code page 932 text is the stand-in for one without a form.
// The walk goes by characters: 0x80 is also the trail byte of ム, 園, ÷ and many more.
bool HoldsStandIn(const std::string& cp932) {
  for (std::size_t at = 0; at < cp932.size(); at += Cp932CharLength(cp932, at)) {
    if (Cp932CharLength(cp932, at) == 1 && cp932[at] == kNoCp932Form) return true;
  }
  return false;
}

// True when every byte sequence is a code page 932 character, as the engine's table has them.
bool IsCp932Text(const std::string& cp932) {
  return Cp932ToUtf8(cp932).find("\xef\xbf\xbd") == std::string::npos;  // no U+FFFD
}

// How a cell is checked and what is said when it is empty.
struct CellRule {
  const char* defaultCell;  // code page 932
  const char* option;       // --fg or --bg
  const char* emptyCp932;   // the Windows program's status message for an empty cell
  const char* emptyGloss;   // that message in English
};

std::string ChooseCell(const std::optional<std::string>& given, const CellRule& rule, StreamEncoding encoding,
                       bool japanese, std::string& cell) {
  if (!given) {
    cell = encoding == StreamEncoding::kUtf8 ? Cp932ToUtf8(rule.defaultCell) : std::string(rule.defaultCell);
    return std::string();
  }
  // An empty cell would refuse every line alike, so it is wrong usage, said once.
  if (given->empty()) {
    const std::string message = Cp932ToHost(rule.emptyCp932, encoding);
    return japanese ? message : message + " (" + rule.emptyGloss + ")";
  }
  // A CR or LF inside a cell would break the art's rows apart.
  if (given->find_first_of("\r\n") != std::string::npos) {
    return std::string("the ") + rule.option + " cell holds a line break (CR or LF)";
  }
  if (encoding == StreamEncoding::kUtf8) {
    // The engine treats cells as bytes, so any UTF-8 draws UTF-8 art: emoji, block elements,
    // combining sequences; nothing passes through code page 932.
    for (std::size_t at = 0; at < given->size();) {
      if (NextUtf8(*given, at) == kNoCharacter) {
        return std::string("the ") + rule.option + " cell is not valid UTF-8";
      }
    }
    cell = *given;
    return std::string();
  }
  cell = HostTextToCp932(*given, encoding);
  if (HoldsStandIn(cell)) {
    return std::string("the ") + rule.option + " cell holds a character that code page 932 does not have";
  }
  // Bytes given as they are (POSIX) must be code page 932 like the text: UTF-8 copied through
  // would make art that is neither.
  if (!IsCp932Text(cell)) return std::string("the ") + rule.option + " cell is not valid code page 932";
  return std::string();
}

}  // namespace

std::string ChooseCells(const Options& options, StreamEncoding encoding, bool japanese, Cells& cells) {
  static constexpr CellRule kInk = {messages::kDefaultForeground, "--fg", messages::kNoForeground,
                                    "no ink cell was given"};
  static constexpr CellRule kBlank = {messages::kDefaultBackground, "--bg", messages::kNoBackground,
                                      "no blank cell was given"};
  if (options.shades) {
    if (options.shades->find_first_of("\r\n") != std::string::npos) return "the --shades cells hold a line break (CR or LF)";
    for (std::size_t at = 0; at < options.shades->size();) {
      if (NextUtf8(*options.shades, at) == kNoCharacter) return "the --shades cells are not valid UTF-8";
    }
    cells.shades = SplitShades(*options.shades);
    if (cells.shades.size() < 2) {
      return "--shades needs at least two cells, blank first, not " + Quoted(*options.shades);
    }
    cells.background = cells.shades.front();
    cells.foreground = cells.shades.back();
    return std::string();
  }
  std::string problem = ChooseCell(options.foreground, kInk, encoding, japanese, cells.foreground);
  if (problem.empty()) problem = ChooseCell(options.background, kBlank, encoding, japanese, cells.background);
  return problem;
}

}  // namespace tilemo::cli
