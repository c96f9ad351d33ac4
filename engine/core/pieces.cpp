#include "core/pieces.h"

#include <algorithm>
#include <cstdint>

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

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\t'; }

// Characters between two of which a line of CJK text may break: ideographs, kana, the CJK
// symbols and punctuation, and the full-width forms.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

std::vector<CharacterRange> WordPieces(const std::vector<char32_t>& characters, const PieceLimits& limits,
                                       const std::function<RowColumns(std::size_t)>& rowColumnsOf) {
  const std::size_t count = characters.size();
  std::vector<CharacterRange> pieces;
  auto forcedAt = [&limits](std::size_t i) {
    return std::binary_search(limits.starts.begin(), limits.starts.end(), i);
  };
  // A piece ends; at a break, without the spaces before it.
  auto close = [&pieces, &characters](std::size_t start, std::size_t end, bool atBreak) {
    while (atBreak && end > start && IsSpace(characters[end - 1])) --end;
    if (end > start) pieces.push_back({start, end - start});
  };
  std::size_t i = 0;
  while (i < count) {
    const std::size_t start = i;
    std::size_t inPiece = 0;
    RowColumns piece;
    std::size_t lastBreak = start;  // past start: the piece may end there
    std::size_t next = count;
    bool broken = false;
    for (std::size_t k = start; k < count; ++k) {
      if (k > start && forcedAt(k)) {
        close(start, k, false);
        next = k;
        broken = true;
        break;
      }
      const RowColumns rows = limits.columns > 0 ? rowColumnsOf(k) : RowColumns();
      const bool full = limits.characters > 0 && inPiece == limits.characters;
      const bool tooWide = limits.columns > 0 && TakesColumns(rows) && WidestRowWith(piece, rows) > limits.columns;
      if (inPiece > 0 && (full || tooWide) && !IsSpace(characters[k])) {
        const std::size_t end = lastBreak > start ? lastBreak : k;
        close(start, end, true);
        next = end;
        // The spaces at the break go with it.
        while (next < count && IsSpace(characters[next]) && !(next > end && forcedAt(next))) ++next;
        broken = true;
        break;
      }
      ++inPiece;
      if (piece.empty()) {
        piece = rows;
      } else {
        for (std::size_t row = 0; row < piece.size() && row < rows.size(); ++row) piece[row] += rows[row];
      }
      if (k + 1 < count && (IsSpace(characters[k]) || (IsCjk(characters[k]) && IsCjk(characters[k + 1])))) {
        lastBreak = k + 1;
      }
    }
    if (!broken) {
      close(start, count, false);
      next = count;
    }
    i = next > start ? next : start + 1;
  }
  return pieces;
}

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
