#include "writers/cell_maker.h"

namespace tilemo {

namespace {

// The quadrant characters by their pixels: upper left 1, upper right 2, lower left 4, lower
// right 8. The upper and lower halves (▀ ▄) and the full block (█) are the half packing's too.
constexpr std::string_view kQuadrants[16] = {
    " ",            "\xe2\x96\x98", "\xe2\x96\x9d", "\xe2\x96\x80",  // space ▘ ▝ ▀
    "\xe2\x96\x96", "\xe2\x96\x8c", "\xe2\x96\x9e", "\xe2\x96\x9b",  // ▖ ▌ ▞ ▛
    "\xe2\x96\x97", "\xe2\x96\x9a", "\xe2\x96\x90", "\xe2\x96\x9c",  // ▗ ▚ ▐ ▜
    "\xe2\x96\x84", "\xe2\x96\x99", "\xe2\x96\x9f", "\xe2\x96\x88",  // ▄ ▙ ▟ █
};

// The braille dot of the pixel at (row, column) of a 2×4 cell: the first three rows down the
// left column and then the right, the fourth row last, as the patterns grew from six dots.
constexpr unsigned kBrailleDots[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

std::size_t CeilDiv(std::size_t a, std::size_t b) { return a / b + (a % b != 0); }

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

unsigned PackedDot(Packing packing, std::size_t row, std::size_t column) {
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

CellMaker CellMaker::TwoCells(std::string_view ink, std::string_view blank) {
  CellMaker maker;
  maker.cells_ = {std::string(blank), std::string(ink)};
  return maker;
}

CellMaker CellMaker::Shades(std::vector<std::string> shades) {
  CellMaker maker;
  maker.cells_ = std::move(shades);
  return maker;
}

CellMaker CellMaker::Packed(Packing packing) {
  CellMaker maker;
  maker.packing_ = packing;
  return maker;
}

std::size_t CellMaker::TextRows(const PixelRows& block) const {
  return packing_ == Packing::kNone ? block.height() : CeilDiv(block.height(), PackedCharacterHeight(packing_));
}

std::size_t CellMaker::CellsAcross(const PixelRows& block) const {
  return packing_ == Packing::kNone ? block.width() : CeilDiv(block.width(), PackedCharacterWidth(packing_));
}

std::vector<std::string> CellMaker::AllCellTexts() const {
  if (packing_ == Packing::kNone) return cells_;
  // Every packed character is one column wide, as a space is.
  return {" ", std::string(kQuadrants[15])};
}

std::string_view PackedCharacter(Packing packing, unsigned dots, char (&braille)[3]) {
  if (packing != Packing::kBraille) return kQuadrants[dots];
  // U+2800 + dots, in UTF-8: E2, A0 + the top two bits, 80 + the low six.
  braille[0] = '\xe2';
  braille[1] = static_cast<char>(0xa0 | (dots >> 6));
  braille[2] = static_cast<char>(0x80 | (dots & 0x3f));
  return std::string_view(braille, 3);
}

}  // namespace tilemo
