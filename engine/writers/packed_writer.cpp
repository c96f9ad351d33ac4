/*
 * Turns rows of pixels into text lines of packed characters. One shared walk takes a band of pixel
 * rows at a time and gathers each character's ink pixels into a mask of dots. Sizing and writing
 * both run that walk and differ only in what they do with the mask, so the size counted for a
 * block is the size written for it.
 */
#include "writers/packed_writer.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace tilemo {

namespace {

// Rounds up without the overflow a + b - 1 could meet: 5 rows at 2 a character give 2 + 1 = 3.
std::size_t CeilDiv(std::size_t a, std::size_t b) { return a / b + (a % b != 0); }

}  // namespace

std::size_t PackedWriter::TextRows(const PixelRows& block) const {
  return CeilDiv(block.height(), PackedCharacterHeight(packing_));
}

std::size_t PackedWriter::CellsAcross(const PixelRows& block) const {
  return CeilDiv(block.width(), PackedCharacterWidth(packing_));
}

template <class Each, class EndRow>
void PackedWriter::ForEachCharacter(const PixelRows& block, Each&& each, EndRow&& endRow) const {
  const std::size_t across = PackedCharacterWidth(packing_);
  const std::size_t down = PackedCharacterHeight(packing_);
  const std::size_t width = block.width();
  // A stretch holds whole characters: kRowStretch is even.
  const std::size_t stretch = std::min(width, kRowStretch);
  // Reused for every band and not cleared, so the loops below stop at rows and count; past them
  // lie levels of earlier pixels, not blanks.
  std::vector<std::uint8_t> levels(down * stretch);
  for (std::size_t top = 0; top < block.height(); top += down) {
    const std::size_t rows = std::min(down, block.height() - top);
    for (std::size_t from = 0; from < width; from += kRowStretch) {
      const std::size_t count = std::min(kRowStretch, width - from);
      for (std::size_t row = 0; row < rows; ++row) block.Fill(top + row, from, count, &levels[row * stretch], nullptr);
      for (std::size_t left = 0; left < count; left += across) {
        unsigned dots = 0;
        for (std::size_t row = 0; row < rows; ++row) {
          for (std::size_t column = 0; column < across && left + column < count; ++column) {
            if (levels[row * stretch + left + column] >= kInkLevel) dots |= PackedDot(packing_, row, column);
          }
        }
        each(dots);
      }
    }
    // Runs even when the width is 0, so such a block still gets its line ends.
    endRow();
  }
}

std::size_t PackedWriter::Bytes(const PixelRows& block, std::string_view lineEnd) {
  char braille[3];
  std::uint64_t total = 0;
  const std::uint64_t most = std::numeric_limits<std::size_t>::max();
  ForEachCharacter(
      block, [&](unsigned dots) { total += PackedCharacter(packing_, dots, braille).size(); },
      [&] {
        total += lineEnd.size();
        // The 64-bit total shows a sum too large for a 32-bit size_t before the cast below would
        // cut it.
        if (total > most) throw std::bad_alloc();
      });
  return static_cast<std::size_t>(total);
}

void PackedWriter::Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) {
  char braille[3];
  ForEachCharacter(
      block, [&](unsigned dots) { out.Append(PackedCharacter(packing_, dots, braille)); },
      [&] { out.Append(lineEnd); });
}

}  // namespace tilemo
