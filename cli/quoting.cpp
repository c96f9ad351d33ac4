/*
 * Text without control bytes passes through unchanged; one such byte makes QuoteControls escape
 * the whole text in $'...'. Quoted builds on that result and adds plain quotes only where none
 * were added.
 */
#include "quoting.h"

#include <algorithm>

namespace tilemo::cli {

namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

std::string QuoteControls(std::string_view text) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); })) {
    return std::string(text);
  }
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "$'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\x1b': quoted += "\\e"; break;
      case '\a': quoted += "\\a"; break;
      case '\b': quoted += "\\b"; break;
      case '\t': quoted += "\\t"; break;
      case '\n': quoted += "\\n"; break;
      case '\v': quoted += "\\v"; break;
      case '\f': quoted += "\\f"; break;
      case '\r': quoted += "\\r"; break;
      // Escaped only in this form, where a bare one would be misread: it's alone stays it's.
      case '\\': quoted += "\\\\"; break;
      case '\'': quoted += "\\'"; break;
      default:
        if (IsControl(byte)) {
          quoted += "\\x";
          quoted += kHex[byte >> 4];
          quoted += kHex[byte & 0x0F];
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "'";
}

std::string Quoted(std::string_view text) {
  std::string quoted = QuoteControls(text);
  // Quoting always lengthens the text (a lone tab goes from 1 byte to 5), so equal sizes mean
  // nothing was quoted.
  return quoted.size() == text.size() ? "'" + quoted + "'" : quoted;
}

}  // namespace tilemo::cli
