#include "shapes/block_text.h"

#include <algorithm>

namespace tilemo {

namespace {

// The quadrant characters by their pixels: upper left 1, upper right 2, lower left 4, lower
// right 8. The upper and lower halves (▀ ▄) and the full block (█) are the half packing's too.
constexpr const char* kQuadrants[16] = {
    " ",            "\xe2\x96\x98", "\xe2\x96\x9d", "\xe2\x96\x80",  // space ▘ ▝ ▀
    "\xe2\x96\x96", "\xe2\x96\x8c", "\xe2\x96\x9e", "\xe2\x96\x9b",  // ▖ ▌ ▞ ▛
    "\xe2\x96\x97", "\xe2\x96\x9a", "\xe2\x96\x90", "\xe2\x96\x9c",  // ▗ ▚ ▐ ▜
    "\xe2\x96\x84", "\xe2\x96\x99", "\xe2\x96\x9f", "\xe2\x96\x88",  // ▄ ▙ ▟ █
};

// The braille dot of the pixel at (row, column) of a 2×4 cell: the first three rows down the
// left column and then the right, the fourth row last, as the patterns grew from six dots.
constexpr unsigned kBrailleDots[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// The character's bits for the pixel at (row, column) of its cell.
unsigned DotOf(Packing packing, std::size_t row, std::size_t column) {
  switch (packing) {
    case Packing::kHalf:
      return row == 0 ? 3u : 12u;  // the whole upper or lower half of a quadrant character
    case Packing::kQuad:
      return 1u << (row * 2 + column);
    case Packing::kBraille:
      return kBrailleDots[row][column];
    case Packing::kNone:
      break;
  }
  return 0;
}

void AppendBraille(unsigned dots, std::string& out) {
  // U+2800 + dots, in UTF-8: E2, A0 + the top two bits, 80 + the low six.
  out += '\xe2';
  out += static_cast<char>(0xa0 | (dots >> 6));
  out += static_cast<char>(0x80 | (dots & 0x3f));
}

}  // namespace

std::size_t PackedCharacterWidth(Packing packing) {
  return packing == Packing::kQuad || packing == Packing::kBraille ? 2 : 1;
}

std::size_t PackedCharacterHeight(Packing packing) {
  switch (packing) {
    case Packing::kHalf:
    case Packing::kQuad:
      return 2;
    case Packing::kBraille:
      return 4;
    case Packing::kNone:
      break;
  }
  return 1;
}

void AppendCellText(const PixelBlock& block, const std::vector<std::string>& cells, std::string_view lineEnd,
                    std::string& out) {
  for (std::size_t row = 0; row < block.height; ++row) {
    for (std::size_t column = 0; column < block.width; ++column) {
      out += cells[std::min<std::size_t>(block.At(row, column), cells.size() - 1)];
    }
    out += lineEnd;
  }
}

void AppendPackedText(const PixelBlock& block, Packing packing, std::string_view lineEnd, std::string& out) {
  const std::size_t across = PackedCharacterWidth(packing);
  const std::size_t down = PackedCharacterHeight(packing);
  for (std::size_t top = 0; top < block.height; top += down) {
    for (std::size_t left = 0; left < block.width; left += across) {
      unsigned dots = 0;
      for (std::size_t row = 0; row < down && top + row < block.height; ++row) {
        for (std::size_t column = 0; column < across && left + column < block.width; ++column) {
          if (block.At(top + row, left + column) != 0) dots |= DotOf(packing, row, column);
        }
      }
      if (packing == Packing::kBraille) {
        AppendBraille(dots, out);
      } else {
        out += kQuadrants[dots];
      }
    }
    out += lineEnd;
  }
}

}  // namespace tilemo
