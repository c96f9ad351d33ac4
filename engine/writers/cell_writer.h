// Art in two cells: each ink pixel the ink cell, each blank one the blank cell.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "writers/art_writer.h"

namespace tilemo {

/// Writes a cell a pixel; a pixel is ink from kInkLevel on. The cells are any bytes (UTF-8, or
/// code page 932 for the Windows program's art).
class CellWriter : public ArtWriter {
 public:
  CellWriter(std::string_view ink, std::string_view blank);

  std::string_view ink() const { return ink_; }
  std::string_view blank() const { return blank_; }

  std::uint8_t InkThreshold() const override { return kInkLevel; }
  std::size_t TextRows(const PixelRows& block) const override { return block.height(); }
  std::size_t CellsAcross(const PixelRows& block) const override { return block.width(); }
  std::size_t Bytes(const PixelRows& block, std::string_view lineEnd) override;
  void Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) override;

 private:
  // The 8 cells of eight pixels whose ink is the bits of `ink`, the leftmost in the top bit.
  const std::string& EightCells(unsigned ink) {
    if (!eightCells_) eightCells_.reset(new std::string[256]);
    const std::string& cells = eightCells_[ink];
    return cells.empty() ? MakeEightCells(ink) : cells;
  }
  const std::string& MakeEightCells(unsigned ink);
  void MakeTableEntry(unsigned ink);

  // The largest eight cells of one size drawn from one table of all 256.
  static constexpr std::size_t kMostSameSizeBytes = 256;

  std::string ink_;
  std::string blank_;
  // With cells of one size: the eight cells of every ink byte, in order, each made when first needed.
  std::unique_ptr<char[]> table_;
  std::array<bool, 256> made_{};
  std::unique_ptr<std::string[]> eightCells_;  // made as first needed: a line uses few of the 256
};

}  // namespace tilemo
