#include "cells.h"

#include "host_text.h"
#include "request/status_messages.h"
#include "text/cp932_chars.h"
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

std::string ChooseCell(const std::optional<std::string>& given, const char* defaultCell, const char* option,
                       StreamEncoding encoding, std::string& cell) {
  if (!given) {
    cell = encoding == StreamEncoding::kUtf8 ? Cp932ToUtf8(defaultCell) : std::string(defaultCell);
    return std::string();
  }
  // A CR or LF inside a cell would break the art's rows apart.
  if (given->find_first_of("\r\n") != std::string::npos) {
    return std::string("the ") + option + " cell holds a line break (CR or LF)";
  }
  if (encoding == StreamEncoding::kUtf8) {
    // The engine treats cells as bytes, so any UTF-8 draws UTF-8 art: emoji, block elements,
    // combining sequences; nothing passes through code page 932.
    for (std::size_t at = 0; at < given->size();) {
      if (NextUtf8(*given, at) == kNoCharacter) {
        return std::string("the ") + option + " cell is not valid UTF-8";
      }
    }
    cell = *given;
    return std::string();
  }
  cell = HostTextToCp932(*given, encoding);
  if (HoldsStandIn(cell)) {
    return std::string("the ") + option + " cell holds a character that code page 932 does not have";
  }
  return std::string();
}

}  // namespace

std::string ChooseCells(const Options& options, StreamEncoding encoding, Cells& cells) {
  std::string problem =
      ChooseCell(options.foreground, messages::kDefaultForeground, "--fg", encoding, cells.foreground);
  if (problem.empty()) {
    problem = ChooseCell(options.background, messages::kDefaultBackground, "--bg", encoding, cells.background);
  }
  return problem;
}

}  // namespace tilemo::cli
