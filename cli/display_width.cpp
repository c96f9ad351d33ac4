#include "display_width.h"

#include "display_width_table.h"

namespace tilemo::cli {

namespace {

constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kMalformed = 0xFFFD;

// The character at text[at], moving at past it; a malformed sequence is one byte of U+FFFD.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return length == 1 ? lead : kMalformed;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return kMalformed;
    }
    c = (c << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++at;
    return kMalformed;
  }
  at += length;
  return c;
}

}  // namespace

std::size_t DisplayColumns(std::string_view utf8) {
  std::size_t columns = 0;
  int last = 0;  // columns of the last character that took any
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCharacter(utf8, at);
    if (c == kEmojiPresentation && last == 1) {
      ++columns;  // the character before it is shown as an emoji, 2 columns wide
      last = 2;
      continue;
    }
    const int width = TableColumns(c);
    columns += static_cast<std::size_t>(width);
    if (width > 0) last = width;
  }
  return columns;
}

}  // namespace tilemo::cli
