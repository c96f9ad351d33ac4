#include "writers/packed_writer.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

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

std::size_t CharacterBytes(Packing packing, unsigned dots) {
  // Braille patterns are three bytes of UTF-8, as are the block elements; the space is one.
  return packing != Packing::kBraille && dots == 0 ? 1 : 3;
}

void AppendCharacter(Packing packing, unsigned dots, SinkWriter& out) {
  if (packing != Packing::kBraille) {
    out.Append(kQuadrants[dots], CharacterBytes(packing, dots));
    return;
  }
  // U+2800 + dots, in UTF-8: E2, A0 + the top two bits, 80 + the low six.
  const char bytes[3] = {'\xe2', static_cast<char>(0xa0 | (dots >> 6)), static_cast<char>(0x80 | (dots & 0x3f))};
  out.Append(bytes, 3);
}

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
    endRow();
  }
}

std::size_t PackedWriter::Bytes(const PixelRows& block, std::string_view lineEnd) {
  std::uint64_t total = 0;
  const std::uint64_t most = std::numeric_limits<std::size_t>::max();
  ForEachCharacter(
      block, [&](unsigned dots) { total += CharacterBytes(packing_, dots); },
      [&] {
        total += lineEnd.size();
        if (total > most) throw std::bad_alloc();
      });
  return static_cast<std::size_t>(total);
}

void PackedWriter::Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) {
  ForEachCharacter(
      block, [&](unsigned dots) { AppendCharacter(packing_, dots, out); }, [&] { out.Append(lineEnd); });
}

}  // namespace tilemo
