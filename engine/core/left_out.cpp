/*
 * Walks the line's text once, counting characters, and for each wanted index records its text
 * together with the line and place it was typed at.
 */
#include "core/left_out.h"

#include <algorithm>
#include <string>

#include "text/cp932_chars.h"
#include "text/utf8.h"

namespace tilemo {

std::vector<LeftOutCharacter> ByLine(const std::vector<std::size_t>& indexes, const std::vector<std::size_t>& leftOut,
                                     const std::vector<std::size_t>& starts, std::string_view text, bool utf8) {
  std::vector<std::size_t> lineStarts{0};
  // A start of 0 or a repeated one adds nothing, so the list stays strictly ascending for the
  // search below.
  for (const std::size_t start : starts) {
    if (start > lineStarts.back()) lineStarts.push_back(start);
  }
  std::vector<LeftOutCharacter> byLine;
  std::size_t next = 0;  // of indexes
  for (std::size_t pos = 0, index = 0; pos < text.size() && next < indexes.size(); ++index) {
    const std::size_t begin = pos;
    bool malformed = false;
    if (utf8) {
      malformed = NextUtf8(text, pos) == kNoCharacter;
    } else {
      pos += Cp932CharLength(text, pos);
    }
    // The walk never goes back, so an index out of ascending order would stop all later matches.
    if (index != indexes[next]) continue;
    const std::size_t place = leftOut[next];
    const std::size_t line =
        static_cast<std::size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), place) - lineStarts.begin()) -
        1;
    byLine.push_back({line, place - lineStarts[line],
                      malformed ? std::string("\xef\xbf\xbd") : std::string(text.substr(begin, pos - begin))});
    ++next;
  }
  return byLine;
}

}  // namespace tilemo
