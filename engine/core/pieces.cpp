#include "core/pieces.h"

namespace tilemo {

std::vector<std::size_t> PieceStarts(std::size_t count, const PieceLimits& limits,
                                     const std::function<std::size_t(std::size_t)>& columnsOf) {
  std::vector<std::size_t> starts{0};
  if (limits.characters == 0 && limits.columns == 0 && limits.starts.empty()) return starts;
  auto forced = limits.starts.begin();
  std::size_t characters = 0;  // in the current piece
  std::size_t columns = 0;     // taken by the current piece
  for (std::size_t i = 0; i < count; ++i) {
    while (forced != limits.starts.end() && *forced < i) ++forced;
    const bool begins = forced != limits.starts.end() && *forced == i;
    const std::size_t width = limits.columns > 0 ? columnsOf(i) : 0;
    const bool full = limits.characters > 0 && characters == limits.characters;
    const bool tooWide = limits.columns > 0 && width > 0 && columns + width > limits.columns;
    if (characters > 0 && (begins || full || tooWide)) {
      starts.push_back(i);
      characters = 0;
      columns = 0;
    }
    ++characters;
    columns += width;
  }
  return starts;
}

}  // namespace tilemo
