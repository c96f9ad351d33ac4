#include "writers/cell_writer.h"

#include <algorithm>
#include <limits>
#include <new>

#include "writers/row_stretches.h"

namespace tilemo {

namespace {

std::size_t Checked(std::uint64_t total) {
  if (total > std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  return static_cast<std::size_t>(total);
}

}  // namespace

ArtWriter::~ArtWriter() = default;

CellWriter::CellWriter(std::string_view ink, std::string_view blank) : ink_(ink), blank_(blank), eightCells_(256) {}

const std::string& CellWriter::EightCells(unsigned ink) {
  std::string& cells = eightCells_[ink];
  if (cells.empty()) {
    for (int bit = 7; bit >= 0; --bit) cells += (ink >> bit) & 1u ? ink_ : blank_;
  }
  return cells;
}

std::size_t CellWriter::Bytes(const PixelRows& block, std::string_view lineEnd) {
  const std::uint64_t rows = block.height();
  const std::uint64_t cells = rows * block.width();
  std::uint64_t inked = 0;
  if (const std::optional<std::uint64_t> known = block.InkedPixels()) {
    inked = *known;
  } else {
    ForEachStretch(
        block,
        [&](const std::uint8_t* levels, std::size_t count) {
          for (std::size_t i = 0; i < count; ++i) inked += levels[i] >= kInkLevel;
        },
        [] {});
  }
  return Checked(rows * lineEnd.size() + inked * ink_.size() + (cells - inked) * blank_.size());
}

void CellWriter::Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) {
  ForEachStretch(
      block,
      [&](const std::uint8_t* levels, std::size_t count) {
        std::size_t i = 0;
        // Eight pixels a lookup: their ink bits pick eight cells made once.
        for (; i + 8 <= count; i += 8) {
          unsigned ink = 0;
          for (std::size_t k = 0; k < 8; ++k) ink = (ink << 1) | (levels[i + k] >> 7);
          out.Append(EightCells(ink));
        }
        for (; i < count; ++i) out.Append(levels[i] >= kInkLevel ? ink_ : blank_);
      },
      [&] { out.Append(lineEnd); });
}

}  // namespace tilemo
