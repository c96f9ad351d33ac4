#include "writers/cell_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>


namespace tilemo {

namespace {

std::size_t Checked(std::uint64_t total) {
  if (total > std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  return static_cast<std::size_t>(total);
}

}  // namespace

ArtWriter::~ArtWriter() = default;

CellWriter::CellWriter(std::string_view ink, std::string_view blank) : ink_(ink), blank_(blank) {}

void CellWriter::MakeTableEntry(unsigned ink) {
  char* at = table_.get() + ink * 8 * ink_.size();
  for (int bit = 7; bit >= 0; --bit, at += ink_.size()) {
    const std::string& cell = (ink >> bit) & 1u ? ink_ : blank_;
    std::memcpy(at, cell.data(), cell.size());
  }
  made_[ink] = true;
}

const std::string& CellWriter::MakeEightCells(unsigned ink) {
  // Made when first needed: a line uses a few of the 256, and a run draws many short lines.
  std::string& cells = eightCells_[ink];
  for (int bit = 7; bit >= 0; --bit) cells += (ink >> bit) & 1u ? ink_ : blank_;
  return cells;
}

namespace {

// Calls each(bits, count) for every stretch of every row, a bit a pixel (see FillInk), rows in
// order, and endRow() after each row.
template <class Each, class EndRow>
void ForEachInkStretch(const PixelRows& block, Each&& each, EndRow&& endRow) {
  const std::size_t width = block.width();
  std::vector<std::uint8_t> bits((std::min(width, kRowStretch) + 7) / 8);
  for (std::size_t row = 0; row < block.height(); ++row) {
    for (std::size_t from = 0; from < width; from += kRowStretch) {
      const std::size_t count = std::min(kRowStretch, width - from);
      block.FillInk(row, from, count, bits.data());
      each(bits.data(), count);
    }
    endRow();
  }
}

// Copies the table's eight cells of each of `count` ink bytes, `Size` bytes each.
template <std::size_t Size>
void CopyEights(const std::uint8_t* bits, std::size_t count, const char* table, char* to) {
  for (std::size_t i = 0; i < count; ++i, to += Size) std::memcpy(to, table + bits[i] * Size, Size);
}

}  // namespace

std::size_t CellWriter::Bytes(const PixelRows& block, std::string_view lineEnd) {
  const std::uint64_t rows = block.height();
  const std::uint64_t cells = rows * block.width();
  std::uint64_t inked = 0;
  if (const std::optional<std::uint64_t> known = block.InkedPixels()) {
    inked = *known;
  } else {
    ForEachInkStretch(
        block,
        [&](const std::uint8_t* bits, std::size_t count) {
          for (std::size_t i = 0; i < (count + 7) / 8; ++i) {
            for (unsigned byte = bits[i]; byte != 0; byte &= byte - 1) ++inked;
          }
        },
        [] {});
  }
  return Checked(rows * lineEnd.size() + inked * ink_.size() + (cells - inked) * blank_.size());
}

void CellWriter::Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) {
  // Cells of one size make every eight of them one size: a byte of ink bits then picks its
  // cells from one table, copied in place.
  const std::size_t eight = 8 * ink_.size();
  const bool sameSize = ink_.size() == blank_.size() && eight <= kMostSameSizeBytes;
  if (sameSize && !table_) {
    // Left unmade: a line uses a few of the 256 entries, and a run draws many short lines.
    table_.reset(new char[256 * eight]);
    made_.fill(false);
  }
  ForEachInkStretch(
      block,
      [&](const std::uint8_t* bits, std::size_t count) {
        const std::size_t whole = count / 8;
        if (sameSize) {
          for (std::size_t i = 0; i < whole; ++i) {
            if (!made_[bits[i]]) MakeTableEntry(bits[i]);
          }
          const char* table = table_.get();
          out.AppendMade(whole * eight, [&](char* to) {
            // Cells of one to four bytes (ASCII, ■ □, emoji) copied a known size at a time.
            switch (eight) {
              case 8: return CopyEights<8>(bits, whole, table, to);
              case 16: return CopyEights<16>(bits, whole, table, to);
              case 24: return CopyEights<24>(bits, whole, table, to);
              case 32: return CopyEights<32>(bits, whole, table, to);
              default:
                for (std::size_t i = 0; i < whole; ++i, to += eight) std::memcpy(to, table + bits[i] * eight, eight);
            }
          });
        } else {
          // Eight pixels a lookup: a byte of ink bits picks eight cells made once.
          for (std::size_t i = 0; i < whole; ++i) out.Append(EightCells(bits[i]));
        }
        for (std::size_t i = whole * 8; i < count; ++i) out.Append((bits[i / 8] >> (7 - i % 8)) & 1u ? ink_ : blank_);
      },
      [&] { out.Append(lineEnd); });
}

}  // namespace tilemo
