#include "core/pieces.h"

#include <algorithm>

namespace tilemo {

namespace {

// The widest row of a piece whose rows are `piece`, once a character with rows `added` joins it.
std::size_t WidestRowWith(const RowColumns& piece, const RowColumns& added) {
  std::size_t widest = 0;
  for (std::size_t row = 0; row < piece.size(); ++row) {
    widest = std::max(widest, piece[row] + (row < added.size() ? added[row] : 0));
  }
  return widest;
}

bool TakesColumns(const RowColumns& rows) {
  return std::any_of(rows.begin(), rows.end(), [](std::size_t columns) { return columns > 0; });
}

}  // namespace

RowColumns ShareColumns(const std::vector<RowShare>& shares, std::size_t inkColumns, std::size_t blankColumns) {
  RowColumns rows;
  rows.reserve(shares.size());
  for (const RowShare& share : shares) {
    if (inkColumns > blankColumns) {
      rows.push_back(share.pixels * blankColumns + share.ink * (inkColumns - blankColumns));
    } else {
      rows.push_back(share.pixels * blankColumns - share.inkInside * (blankColumns - inkColumns));
    }
  }
  return rows;
}

std::vector<std::size_t> PieceStarts(std::size_t count, const PieceLimits& limits,
                                     const std::function<RowColumns(std::size_t)>& rowColumnsOf) {
  std::vector<std::size_t> starts{0};
  if (limits.characters == 0 && limits.columns == 0 && limits.starts.empty()) return starts;
  auto forced = limits.starts.begin();
  std::size_t characters = 0;  // in the current piece
  RowColumns piece;            // the columns of each row of the current piece
  for (std::size_t i = 0; i < count; ++i) {
    while (forced != limits.starts.end() && *forced < i) ++forced;
    const bool begins = forced != limits.starts.end() && *forced == i;
    const RowColumns rows = limits.columns > 0 ? rowColumnsOf(i) : RowColumns();
    const bool full = limits.characters > 0 && characters == limits.characters;
    const bool tooWide = limits.columns > 0 && TakesColumns(rows) && WidestRowWith(piece, rows) > limits.columns;
    if (characters > 0 && (begins || full || tooWide)) {
      starts.push_back(i);
      characters = 0;
      piece.clear();
    }
    ++characters;
    // The piece has the rows of its first character that has any.
    if (piece.empty()) {
      piece = rows;
    } else {
      for (std::size_t row = 0; row < piece.size() && row < rows.size(); ++row) piece[row] += rows[row];
    }
  }
  return starts;
}

}  // namespace tilemo
