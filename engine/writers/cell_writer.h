// Art in two cells: each ink pixel the ink cell, each blank one the blank cell.
#pragma once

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

  std::uint8_t InkThreshold() const override { return kInkLevel; }
  std::size_t TextRows(const PixelRows& block) const override { return block.height(); }
  std::size_t CellsAcross(const PixelRows& block) const override { return block.width(); }
  std::size_t Bytes(const PixelRows& block, std::string_view lineEnd) override;
  void Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) override;

 private:
  // The 8 cells of eight pixels whose ink is the bits of `ink`, the leftmost in the top bit.
  const std::string& EightCells(unsigned ink);

  std::string ink_;
  std::string blank_;
  std::vector<std::string> eightCells_;  // made as first needed: a line uses few of the 256
};

}  // namespace tilemo
