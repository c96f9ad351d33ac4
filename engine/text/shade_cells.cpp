#include "text/shade_cells.h"

#include "text/default_ignorable.h"
#include "text/display_width_table.h"
#include "text/utf8.h"

namespace tilemo {

namespace {

// True for a character that belongs to the one before it in a cell: a variation selector, or a
// mark (a character of no width that is not an invisible one: those the table gives 0 columns
// are marks and format characters, and the format characters are default-ignorable).
bool JoinsTheCharacterBefore(char32_t c) {
  const bool variationSelector = (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
  return variationSelector || (TableColumns(c) == 0 && !IsDefaultIgnorable(c) && c >= 0x300);
}

}  // namespace

std::vector<std::string> SplitShades(std::string_view utf8) {
  std::vector<std::string> cells;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const char32_t c = NextUtf8(utf8, at);
    if (cells.empty() || !JoinsTheCharacterBefore(c)) cells.emplace_back();
    cells.back().append(utf8.substr(start, at - start));
  }
  return cells;
}

}  // namespace tilemo
