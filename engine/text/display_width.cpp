#include "text/display_width.h"

#include "text/display_width_table.h"
#include "text/utf8.h"

namespace tilemo {

namespace {

constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace

std::size_t DisplayColumns(std::string_view utf8, AmbiguousWidth ambiguous) {
  std::size_t columns = 0;
  int last = 0;  // columns of the last character that took any
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextUtf8(utf8, at);
    if (c == kEmojiPresentation && last == 1) {
      ++columns;  // the character before it is shown as an emoji, 2 columns wide
      last = 2;
      continue;
    }
    // A malformed sequence is shown as one replacement character, itself East Asian Ambiguous.
    const char32_t shown = c == kNoCharacter ? kReplacementCharacter : c;
    int width = TableColumns(shown);
    if (width == 1 && ambiguous == AmbiguousWidth::kWide && IsEastAsianAmbiguous(shown)) width = 2;
    columns += static_cast<std::size_t>(width);
    if (width > 0) last = width;
  }
  return columns;
}

}  // namespace tilemo
